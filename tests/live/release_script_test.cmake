# What a release install does with the Remote Script: run as a test with
#   cmake -Dwork=FOLDER -P release_script_test.cmake

get_filename_component(install_script ${CMAKE_CURRENT_LIST_DIR}/../../packaging/LiveScript.cmake ABSOLUTE)
file(REMOVE_RECURSE ${work})

function(make_script folder version)
    file(WRITE ${folder}/__init__.py "")
    file(WRITE ${folder}/protocol.py "import json\n\nSCRIPT_VERSION = ${version}\n")
    file(WRITE ${folder}/config.json "{\"port\": 1}")
    file(WRITE ${folder}/link/socket.py "")
    file(WRITE ${folder}/link/socket.pyc "")
    file(WRITE ${folder}/__pycache__/protocol.cpython-311.pyc "")
endfunction()

# Installs the script in `folder` and checks that it fails exactly when `failure` is not empty, with that text.
function(expect_install folder failure)
    execute_process(COMMAND ${CMAKE_COMMAND} -DTESSOLAR_LIVE_SCRIPT_DIR=${folder} -Ddestination=${work}/release
                            -P ${install_script}
                    RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    if(failure STREQUAL "" AND NOT code EQUAL 0)
        message(SEND_ERROR "The script in \"${folder}\" was refused: ${errors}")
    elseif(NOT failure STREQUAL "" AND (code EQUAL 0 OR NOT errors MATCHES "${failure}"))
        message(SEND_ERROR "The script in \"${folder}\" gave \"${errors}\", not \"${failure}\"")
    endif()
endfunction()

make_script(${work}/current "\"0.5.1\"")
make_script(${work}/newer "'0.10'")
make_script(${work}/older "\"0.4.9\"")
make_script(${work}/unversioned "None")
make_script(${work}/candidate "\"0.5.1rc1\"")
file(MAKE_DIRECTORY ${work}/empty)

expect_install("" "set TESSOLAR_LIVE_SCRIPT_DIR")
expect_install(${work}/empty "holds no __init__.py")
expect_install(${work}/older "has version \"0.4.9\", and the program needs 0.5.1")
expect_install(${work}/unversioned "has version \"\", and the program needs 0.5.1")
expect_install(${work}/candidate "has version \"0.5.1rc1\", and the program needs 0.5.1")
expect_install(${work}/newer "")
expect_install(${work}/current "")

file(GLOB_RECURSE copied RELATIVE ${work}/release ${work}/release/*)
list(SORT copied)
if(NOT copied STREQUAL "__init__.py;link/socket.py;protocol.py")
    message(SEND_ERROR "The release carries ${copied}")
endif()
