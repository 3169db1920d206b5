# One folder, one library, one test label.

# Lists the files below the current folder that match a pattern, without those of the other system.
function(tessolar_sources result pattern)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${pattern})
    if(WIN32)
        list(FILTER files EXCLUDE REGEX "(^|/)linux/")
    else()
        list(FILTER files EXCLUDE REGEX "(^|/)windows/")
    endif()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, apart from those named.
function(tessolar_add_folders)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "EXCEPT")
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        if(NOT folder IN_LIST arg_EXCEPT)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# A library of the given files, which may be headers alone.
function(tessolar_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ROOT" "SOURCES;USES;PRIVATE")
    if(arg_SOURCES)
        add_library(${name} STATIC ${arg_SOURCES})
        target_include_directories(${name} PUBLIC ${arg_ROOT})
        target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${arg_ROOT})
        target_link_libraries(${name} INTERFACE ${arg_USES})
    endif()
endfunction()

# Makes the current folder of src/ a library. USES names folders, PRIVATE the libraries that only its .cpp files see.
function(tessolar_library name)
    tessolar_sources(sources *.cpp)
    tessolar_add_library(${name} ROOT ${PROJECT_SOURCE_DIR}/src SOURCES ${sources} ${ARGN})
endfunction()

# Makes the current folder of tests/ the program LABEL_tests, and its support/ folder the library LABEL_support, which
# higher folders' tests may use too. USES names libraries, NEEDS the programs that the tests start.
function(tessolar_tests label)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;NEEDS")
    tessolar_sources(support support/*.cpp)
    tessolar_sources(tests *_test.cpp)

    if(TARGET ${label})
        list(APPEND arg_USES ${label})
    endif()
    if(NOT label STREQUAL "base")
        list(APPEND arg_USES base_support)
    endif()
    tessolar_add_library(${label}_support ROOT ${PROJECT_SOURCE_DIR}/tests SOURCES ${support} USES ${arg_USES})
    if(arg_NEEDS)
        add_dependencies(${label}_support ${arg_NEEDS})
    endif()

    if(tests)
        add_executable(${label}_tests ${tests})
        target_link_libraries(${label}_tests PRIVATE ${label}_support GTest::gmock_main)
        set(environment)
        if(TESSOLAR_SANITIZERS STREQUAL "thread")
            set(environment ENVIRONMENT TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/thread-sanitizer.supp)
        endif()
        gtest_discover_tests(${label}_tests TEST_PREFIX ${label}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                             NO_PRETTY_VALUES PROPERTIES LABELS ${label} TIMEOUT 600 ${environment})
    endif()
endfunction()
