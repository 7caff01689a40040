# Runs the game once and checks its exit code and that the expected lines appear in order.
#   cmake -DGAME=<fourtowers> -DARGS="a;b;c" -DEXPECT="line1;line2" -DEXIT=0 -P demo_run.cmake
# Each EXPECT entry is a plain text (no regex); "\n" inside a message is written as the two
# characters backslash and n, as the game prints it.
execute_process(COMMAND ${GAME} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
set(from 0)
foreach(line IN LISTS EXPECT)
    string(SUBSTRING "${out}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing (in order): '${line}'\n--- output ---\n${out}")
    endif()
    string(LENGTH "${line}" len)
    math(EXPR from "${from} + ${at} + ${len}")
endforeach()
if(DEFINED EXIT AND NOT rc EQUAL EXIT)
    message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\n--- output ---\n${out}")
endif()
