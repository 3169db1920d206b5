# The program finds the other people's programs that it needs beside itself:
#
#   tessolar(.exe)
#   rclone(.exe)
#   engine/tessolar-engine(.exe)
#   live-script/Tessolar/
#   licences/

set(TESSOLAR_ENGINE_DIR "" CACHE PATH "The folder that holds the set engine, to install with the program")
set(TESSOLAR_RCLONE "" CACHE FILEPATH "The rclone program, to install with the program")
set(TESSOLAR_LIVE_SCRIPT_DIR "" CACHE PATH "The folder that holds the Remote Script, to install with the program")

if(WIN32)
    set(home .)
else()
    set(home lib/tessolar)
endif()

# First, so that an install without the script leaves nothing behind.
install(CODE "set(TESSOLAR_LIVE_SCRIPT_DIR \"${TESSOLAR_LIVE_SCRIPT_DIR}\")
              set(destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${home}/live-script/Tessolar\")
              include(\"${CMAKE_CURRENT_SOURCE_DIR}/LiveScript.cmake\")")
install(TARGETS tessolar RUNTIME DESTINATION ${home})
install(DIRECTORY ${PROJECT_BINARY_DIR}/licences DESTINATION ${home})
install(DIRECTORY DESTINATION ${home}/engine)
if(TESSOLAR_ENGINE_DIR)
    install(DIRECTORY ${TESSOLAR_ENGINE_DIR}/ DESTINATION ${home}/engine USE_SOURCE_PERMISSIONS)
endif()
if(TESSOLAR_RCLONE)
    install(PROGRAMS ${TESSOLAR_RCLONE} DESTINATION ${home} RENAME rclone${CMAKE_EXECUTABLE_SUFFIX})
endif()

if(WIN32)
    # Qt's own tool brings its libraries, plug-ins and the browser engine. The installer registers the share links.
    install(CODE "execute_process(COMMAND \"$<TARGET_FILE:Qt6::windeployqt>\" \"\${CMAKE_INSTALL_PREFIX}/tessolar.exe\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
else()
    # The entry names the program by its full path, which is known only when it is installed.
    install(CODE "set(home ${home})
                  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/linux/program.desktop.in\"
                                 \"${CMAKE_CURRENT_BINARY_DIR}/com.tessolar.desktop.desktop\" @ONLY)")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/com.tessolar.desktop.desktop DESTINATION share/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.svg DESTINATION share/icons/hicolor/scalable/apps
            RENAME com.tessolar.desktop.svg)
endif()
