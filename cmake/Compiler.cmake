# The language, the warnings and the tools that every target is built with.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

if(MSVC)
    add_compile_options(/W4 /permissive- /utf-8 /Zc:preprocessor /EHsc)
else()
    # A designated initialiser leaves members out on purpose. GCC 12 sees overlaps and uninitialised reads inside
    # std::string and std::optional that are not there, once it optimises.
    add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
                        -Wno-missing-field-initializers
                        "$<$<CXX_COMPILER_ID:GNU>:-Wshadow=local;-Wno-restrict;-Wno-maybe-uninitialized>")
endif()

if(WIN32)
    add_compile_definitions(_WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX= WIN32_LEAN_AND_MEAN=)
endif()
if(MINGW)
    add_compile_options(-Wa,-mbig-obj)
endif()

# Without futexes, GCC 12's atomic waits lose wake-ups (its bug 106183). Every std::stop_callback ends in one, so a
# thread that is told to stop could hang. This makes them use real semaphores.
if(MINGW)
    add_compile_definitions(_GLIBCXX_USE_POSIX_SEMAPHORE=1)
endif()

set(TESSOLAR_SANITIZERS "" CACHE STRING "The value of -fsanitize=, or nothing")
if(TESSOLAR_SANITIZERS)
    add_compile_options(-fsanitize=${TESSOLAR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${TESSOLAR_SANITIZERS})
endif()

# Paths are cached relative to the checkout, so that every clone shares one cache.
find_program(CCACHE ccache)
if(CCACHE AND NOT MSVC)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND LINUX)
    add_link_options(-fuse-ld=mold)
endif()
