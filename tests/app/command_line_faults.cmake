# Runs the real binary with hostile options and files: each case's exit code and a fragment of what
# it prints. cmake -DGAME=<fourtowers> -DROOT=<source root> -DWORK=<scratch folder> -P command_line_faults.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(level levels/test/check_clean.json)
set(failures "")

# run(NAME EXIT FRAGMENT args...): FRAGMENT must appear in stdout+stderr ("" for any).
function(run name expected_exit fragment)
    execute_process(COMMAND ${GAME} ${ARGN} WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE out TIMEOUT 120)
    set(problem "")
    if(NOT rc STREQUAL expected_exit)
        set(problem "exit '${rc}', expected ${expected_exit}")
    endif()
    if(NOT fragment STREQUAL "")
        string(FIND "${out}" "${fragment}" at)
        if(at EQUAL -1)
            set(problem "${problem} missing '${fragment}'")
        endif()
    endif()
    if(NOT problem STREQUAL "")
        set(failures "${failures}\n${name}: ${problem}\n--- output ---\n${out}" PARENT_SCOPE)
    endif()
endfunction()

# Help.
run(help 0 "--record FILE          record the session's input" --help)
run(help_short 0 "--check FILE" -h)
run(bad_option 2 "usage: fourtowers" --bogus)
run(autopilot_keyboard 2 "--autopilot plays through the touch controls" --headless --autopilot win --controls keyboard)

# Write failures are errors and exit 1.
run(record_full 1 "error: Input: writing the recording '/dev/full' failed"
    --headless --level ${level} --seconds 0.2 --record /dev/full)
file(CREATE_LINK /dev/full ${WORK}/full.png SYMBOLIC)
run(screenshot_full 1 "error: Screenshot: writing ${WORK}/full.png failed: No space left on device"
    --level ${level} --screenshot ${WORK}/full.png --frames 1 --width 64 --height 64)
run(screenshot_no_extension 2 "--screenshot takes a .png or .jpg file name" --screenshot /dev/full)
run(screenshot_unknown_format 2 "--screenshot takes a .png or .jpg file name" --screenshot ${WORK}/shot.bmp)

# The screenshot's format follows its name.
run(screenshot_jpeg 0 "" --level ${level} --screenshot ${WORK}/shot.jpg --frames 1 --width 64 --height 48)
if(EXISTS ${WORK}/shot.jpg)
    file(READ ${WORK}/shot.jpg head LIMIT 3 HEX)
    if(NOT head STREQUAL "ffd8ff")
        set(failures "${failures}\nscreenshot_jpeg: ${WORK}/shot.jpg starts with ${head}, not a JPEG")
    endif()
endif()

# --record never writes over the level the run reads; the level stays as it was.
file(COPY ${ROOT}/${level} DESTINATION ${WORK})
set(copy ${WORK}/check_clean.json)
file(SHA256 ${copy} before)
run(record_over_level 2 "would write over" --headless --level ${copy} --seconds 0.2 --record ${copy})
file(SHA256 ${copy} after)
if(NOT before STREQUAL after)
    set(failures "${failures}\nrecord_over_level: the level file was changed")
endif()

# A recording goes in place whole, and only at the end: no temporary is left beside it.
run(record_ok 0 "" --headless --level ${level} --seconds 0.2 --record ${WORK}/ok.jsonl)
file(GLOB leftovers ${WORK}/ok.jsonl.tmp-*)
if(NOT EXISTS ${WORK}/ok.jsonl OR leftovers)
    set(failures "${failures}\nrecord_ok: expected ${WORK}/ok.jsonl and no temporary (found '${leftovers}')")
endif()

# A replay's header gets the command line's checks.
set(head "{\"recording\": 1, \"seed\": 1")
set(tail "}\n{\"f\": 0, \"dt\": 0.016666666666666666}\n{\"end\": 1}\n")
file(WRITE ${WORK}/width0.jsonl "${head}, \"level\": \"${level}\", \"width\": 0, \"height\": 720${tail}")
file(WRITE ${WORK}/width_huge.jsonl "${head}, \"level\": \"${level}\", \"width\": 1099511627776, \"height\": 720${tail}")
file(WRITE ${WORK}/telepathy.jsonl "${head}, \"level\": \"${level}\", \"controls\": \"telepathy\"${tail}")
file(WRITE ${WORK}/passwd.jsonl "${head}, \"level\": \"/etc/passwd\"${tail}")
run(replay_width0 2 "usage: fourtowers" --headless --replay ${WORK}/width0.jsonl)
run(replay_width_huge 1 "bad header field" --headless --replay ${WORK}/width_huge.jsonl)
run(replay_controls 2 "--controls takes touch or keyboard, not 'telepathy'" --headless --replay ${WORK}/telepathy.jsonl)
run(replay_outside_levels 2 "which is not in the game's levels/ folder" --headless --replay ${WORK}/passwd.jsonl)
run(replay_level_given 0 "warning: Replay: recorded on /etc/passwd, replayed on ${level}"
    --headless --replay ${WORK}/passwd.jsonl --level ${level})
run(replay_dev_zero 1 "not an input recording" --headless --replay /dev/zero)

if(NOT failures STREQUAL "")
    message(FATAL_ERROR "${failures}")
endif()
