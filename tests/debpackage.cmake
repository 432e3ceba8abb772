# Makes the .deb of the build tree BUILD_DIR into OUT_DIR with `scripts/package.sh --built` (SCRIPT) and reads it
# back with dpkg-deb (DPKG_DEB): its file name, the control fields a user's apt relies on (the library
# dependencies only dpkg-shlibdeps gives) and the installed files. QM names Qt's Japanese catalogue when the build
# carries one.
#   cmake -DSCRIPT=... -DBUILD_DIR=... -DOUT_DIR=... -DDPKG_DEB=... [-DQM=...] -P debpackage.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND bash ${SCRIPT} --built ${BUILD_DIR} ${OUT_DIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "package.sh --built failed (${status}):\n${out}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${OUT_DIR}/tarvex_2.7_${arch}.deb)
if(NOT out MATCHES "package: ${deb}\n$")
    message(FATAL_ERROR "package.sh did not end by naming ${deb}:\n${out}")
endif()

function(field name)
    execute_process(COMMAND ${DPKG_DEB} -f ${deb} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-deb -f ${deb} ${name} failed: ${status}")
    endif()
    set(${name} "${value}" PARENT_SCOPE)
endfunction()

# Exact fields, then the dependencies that must be among Depends.
foreach(expected "Package=tarvex" "Version=2.7" "Architecture=${arch}" "Section=utils"
                 "Recommends=adb, fastboot, fonts-noto-core")
    string(REPLACE "=" ";" pair "${expected}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    field(${name})
    if(NOT "${${name}}" STREQUAL "${value}")
        message(FATAL_ERROR "${name}: \"${${name}}\", expected \"${value}\"")
    endif()
endforeach()
field(Depends)
foreach(dependency fonts-noto-cjk libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc\\+\\+6)
    if(NOT Depends MATCHES "(^|, )${dependency}( |,|$)")
        message(FATAL_ERROR "Depends lacks ${dependency}: ${Depends}")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${deb} failed: ${status}")
endif()
set(files bin/tarvex share/tarvex/app.ico share/applications/tarvex.desktop
          share/icons/hicolor/64x64/apps/tarvex.png share/doc/tarvex/copyright share/doc/tarvex/changelog.gz
          share/man/man1/tarvex.1.gz)
if(QM)
    list(APPEND files share/tarvex/translations/qtbase_ja.qm)
endif()
foreach(path IN LISTS files)
    string(REPLACE "+" "\\+" pattern "${path}")
    if(NOT listing MATCHES " \\./usr/${pattern}\n")
        message(FATAL_ERROR "${deb} holds no /usr/${path}:\n${listing}")
    endif()
endforeach()
message(STATUS "${deb}: ${Package} ${Version} ${Architecture}, Depends: ${Depends}")
