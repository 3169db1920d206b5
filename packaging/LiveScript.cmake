# Copies the Remote Script into a release. Without it the program cannot install the script, and Live never
# connects, so an install fails unless TESSOLAR_LIVE_SCRIPT_DIR holds a script that the program accepts.
#
# Run at install time, or on its own:
#   cmake -DTESSOLAR_LIVE_SCRIPT_DIR=FOLDER -Ddestination=FOLDER -P LiveScript.cmake
# Compiled files and the script's own settings, config.json, are left out: those belong to an installed copy.

get_filename_component(source_folder ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(fail_install why)
    message(FATAL_ERROR "A release must carry the Remote Script: ${why}")
endfunction()

# The lowest version that the program works with, as the program itself states it.
function(read_lowest_version into)
    set(checker ${source_folder}/src/live/check.cpp)
    file(STRINGS ${checker} line REGEX "live_script_min_version = \"[^\"]+\"")
    if(NOT line MATCHES "\"([^\"]+)\"")
        fail_install("${checker} no longer names the lowest version of the script.")
    endif()
    set(${into} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# As the program reads it: the first line of protocol.py that gives SCRIPT_VERSION a quoted value.
function(read_script_version folder into)
    file(STRINGS ${folder}/protocol.py lines REGEX "^[ \t]*SCRIPT_VERSION[ \t]*=[ \t]*[\"']")
    foreach(line IN LISTS lines)
        # Each on its own: a second MATCHES in one condition clears what the first one found.
        foreach(quote \" ')
            if(line MATCHES "=[ \t]*${quote}([^${quote}]*)${quote}")
                set(${into} ${CMAKE_MATCH_1} PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
    set(${into} "" PARENT_SCOPE)
endfunction()

if(NOT TESSOLAR_LIVE_SCRIPT_DIR)
    fail_install("set TESSOLAR_LIVE_SCRIPT_DIR to the folder that holds its __init__.py.")
endif()
if(NOT EXISTS ${TESSOLAR_LIVE_SCRIPT_DIR}/__init__.py)
    fail_install("${TESSOLAR_LIVE_SCRIPT_DIR} holds no __init__.py.")
endif()
if(NOT EXISTS ${TESSOLAR_LIVE_SCRIPT_DIR}/protocol.py)
    fail_install("${TESSOLAR_LIVE_SCRIPT_DIR} holds no protocol.py, which gives its version.")
endif()
read_lowest_version(lowest)
read_script_version(${TESSOLAR_LIVE_SCRIPT_DIR} version)
# The program reads a version as numbers with dots between them, and anything else as too low.
if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)*$" OR version VERSION_LESS lowest)
    fail_install("the script in ${TESSOLAR_LIVE_SCRIPT_DIR} has version \"${version}\", and the program needs ${lowest}.")
endif()

file(REMOVE_RECURSE ${destination})
file(COPY ${TESSOLAR_LIVE_SCRIPT_DIR}/ DESTINATION ${destination}
     PATTERN __pycache__ EXCLUDE
     PATTERN *.pyc EXCLUDE
     PATTERN *.pyo EXCLUDE
     REGEX "/config\\.json$" EXCLUDE)
message(STATUS "The Remote Script ${version} goes with the release")
