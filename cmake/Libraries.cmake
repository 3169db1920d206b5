# Other people's libraries, each as a target lib::NAME.

find_package(Threads REQUIRED)

# Debian packages none of them for MinGW, so the first configuring on a machine builds them, which takes minutes.
if(MINGW)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/lib/windows-libraries.sh
                    OUTPUT_VARIABLE windows_libraries OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${windows_libraries})
    list(PREPEND CMAKE_PREFIX_PATH ${windows_libraries})
endif()

# Finds a library by one of its headers and, unless it is header-only, by its file name.
function(tessolar_find_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER" "FILE;DEFINES;USES")
    if(arg_FILE)
        # As the target's own file, a static library is linked before those that it uses.
        find_library(${name}_LIBRARY NAMES ${arg_FILE} REQUIRED)
        add_library(lib::${name} UNKNOWN IMPORTED GLOBAL)
        set_target_properties(lib::${name} PROPERTIES IMPORTED_LOCATION ${${name}_LIBRARY})
    else()
        add_library(lib::${name} INTERFACE IMPORTED GLOBAL)
    endif()
    find_path(${name}_INCLUDE_DIR ${arg_HEADER} REQUIRED)
    target_include_directories(lib::${name} INTERFACE ${${name}_INCLUDE_DIR})
    target_compile_definitions(lib::${name} INTERFACE ${arg_DEFINES})
    target_link_libraries(lib::${name} INTERFACE ${arg_USES})
endfunction()

tessolar_find_library(fmt HEADER fmt/core.h)
tessolar_find_library(asio HEADER asio/io_context.hpp DEFINES ASIO_NO_DEPRECATED USES Threads::Threads)
tessolar_find_library(crypto HEADER openssl/evp.h FILE crypto libcrypto)
tessolar_find_library(curl HEADER curl/curl.h FILE curl libcurl)
tessolar_find_library(unistring HEADER unicase.h FILE unistring libunistring)
tessolar_find_library(pcre2 HEADER pcre2.h FILE pcre2-8 DEFINES PCRE2_CODE_UNIT_WIDTH=8)

# ThreadSanitizer cannot follow Asio's fences, and GCC says so in a warning. The locks beside them it does follow.
if(TESSOLAR_SANITIZERS STREQUAL "thread")
    target_compile_options(lib::asio INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
endif()

if(WIN32)
    target_link_libraries(lib::asio INTERFACE ws2_32 mswsock)
    add_library(lib::automation INTERFACE IMPORTED GLOBAL)
endif()

# Those builds are static, so their headers must be told, and what they call must be linked.
if(MINGW)
    target_link_libraries(lib::crypto INTERFACE ws2_32 crypt32)
    target_link_libraries(lib::curl INTERFACE ws2_32 crypt32 bcrypt normaliz)
    target_compile_definitions(lib::curl INTERFACE CURL_STATICLIB)
    target_compile_definitions(lib::pcre2 INTERFACE PCRE2_STATIC)
endif()

# MinGW's UI Automation headers declare no client. Wine's do, but the rest of their folder must stay out of sight.
if(MINGW)
    find_path(automation_INCLUDE_DIR uiautomationclient.idl PATHS /usr/include/wine/wine/windows
              NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(automation_headers ${PROJECT_BINARY_DIR}/automation-headers)
    file(MAKE_DIRECTORY ${automation_headers})
    foreach(header uiautomationclient.h uiautomationcore.h)
        file(CREATE_LINK ${automation_INCLUDE_DIR}/${header} ${automation_headers}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(lib::automation INTERFACE ${automation_headers})
endif()

if(LINUX)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(secret REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
    add_library(lib::secret ALIAS PkgConfig::secret)
    pkg_check_modules(xcb REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-xtest)
    add_library(lib::xcb ALIAS PkgConfig::xcb)
endif()

if(TESSOLAR_SANDBOX)
    tessolar_find_library(nlohmann HEADER nlohmann/json.hpp)
    tessolar_find_library(ssl HEADER openssl/ssl.h FILE ssl libssl USES lib::crypto)
    if(LINUX)
        pkg_check_modules(httplib REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
        add_library(lib::httplib ALIAS PkgConfig::httplib)
    else()
        tessolar_find_library(httplib HEADER httplib.h FILE cpp-httplib DEFINES CPPHTTPLIB_OPENSSL_SUPPORT
                              USES lib::ssl Threads::Threads)
    endif()
endif()

if(TESSOLAR_TESTS)
    find_package(GTest CONFIG REQUIRED)
    include(GoogleTest)
endif()
