# Runs desktop-file-validate on the desktop entry and fails on any output at all: errors, warnings and hints
# (two main categories, for one, put the program twice into a menu).
execute_process(COMMAND ${VALIDATE} ${ENTRY} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (status ${status}):\n${out}")
endif()
