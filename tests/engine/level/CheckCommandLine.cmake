# Runs the real binary: `fourtowers --check` on a broken level must print the file, the JSON pointer
# and the reason and exit 1; on a clean level it must exit 0.
# cmake -DGAME=<fourtowers> -DROOT=<source root> -P CheckCommandLine.cmake
set(broken levels/test/broken/malformed.json)
execute_process(COMMAND ${GAME} --check ${broken} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "--check ${broken} exited with '${rc}', expected 1\n${out}${err}")
endif()
if(NOT out MATCHES "error: levels/test/broken/malformed.json: /: malformed JSON: parse error at line 4")
    message(FATAL_ERROR "--check ${broken} did not name the file, the place and the reason:\n${out}${err}")
endif()

set(clean levels/test/check_clean.json)
execute_process(COMMAND ${GAME} --check ${clean} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--check ${clean} exited with '${rc}', expected 0\n${out}${err}")
endif()

execute_process(COMMAND ${GAME} --headless --level levels/test/no_such_level.json --seconds 0.1 WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "--level to a missing file exited with '${rc}', expected 1\n${out}${err}")
endif()
