# Fails when the program, as built (PROGRAM) or as installed from BUILD_DIR into INSTALL_DIR, carries an
# RPATH or RUNPATH entry that is empty, "." or relative: the loader resolves those against the working folder.
# Absolute folders and $ORIGIN-based ones are fine.
#   cmake -DREADELF=... -DPROGRAM=... -DBUILD_DIR=... -DINSTALL_DIR=... -P runpath.cmake
cmake_minimum_required(VERSION 3.25)

function(check_runpath file)
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${READELF} -d ${file} failed: ${status}")
    endif()
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*\\[[^]\n]*\\]" lines "${dynamic}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\\[([^]]*)\\].*" "\\1" value "${line}")
        if(value STREQUAL "" OR value MATCHES "^:|::|:$")
            message(FATAL_ERROR "${file}: ${line}\n  holds an empty entry (the working folder)")
        endif()
        string(REPLACE ":" ";" entries "${value}")
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^(/|\\$ORIGIN|\\$\\{ORIGIN\\})")
                message(FATAL_ERROR "${file}: ${line}\n  entry \"${entry}\" is relative to the working folder")
            endif()
        endforeach()
    endforeach()
    message(STATUS "${file}: ${lines}")
endfunction()

check_runpath(${PROGRAM})

file(REMOVE_RECURSE ${INSTALL_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${INSTALL_DIR}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${status}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${INSTALL_DIR}/bin/*)
if(NOT installed)
    message(FATAL_ERROR "nothing was installed into ${INSTALL_DIR}/bin")
endif()
foreach(file IN LISTS installed)
    check_runpath(${file})
endforeach()
file(REMOVE_RECURSE ${INSTALL_DIR})
