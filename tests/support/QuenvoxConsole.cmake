# Runs the quenvox executable's console and checks its answers and exit status:
#   cmake -DQUENVOX=<path to quenvox> -DWORK_DIR=<scratch folder> -P QuenvoxConsole.cmake
# Only what any first screen has is relied on: a key window to dump and capture.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Runs quenvox with `args`, standard input from `input_file`; sets status, out and err. The
# app's data (the launch stores the app's version) stays in WORK_DIR.
function(run_quenvox input_file)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "QV_DATA_DIR=${WORK_DIR}/data" "${QUENVOX}" ${ARGN}
                  RESULT_VARIABLE run_status OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err
                  TIMEOUT 60 INPUT_FILE "${input_file}")
  set(status "${run_status}" PARENT_SCOPE)
  set(out "${run_out}" PARENT_SCOPE)
  set(err "${run_err}" PARENT_SCOPE)
endfunction()

# A script that passes: its answers in order, nothing after quit, status 0.
set(shot "${WORK_DIR}/console shot.png")
file(WRITE "${WORK_DIR}/pass.txt" "# look around, then leave\ndump\n\nscreenshot \"${shot}\"\nwait 0.1\nquit\ndump\n")
run_quenvox(/dev/null --script "${WORK_DIR}/pass.txt")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "passing script ended with ${status}: ${out} ${err}")
endif()
if(NOT out MATCHES "^screen [^\n]+\nWindow frame=\\(0 0; ([0-9]+) ([0-9]+)\\)[^\n]*\n([^\n]*\n)*ok\nok\nok\nok\n$")
  message(FATAL_ERROR "unexpected answers to the passing script:\n${out}")
endif()
set(window_width "${CMAKE_MATCH_1}")
set(window_height "${CMAKE_MATCH_2}")
if(out MATCHES "\nscreen ")
  message(FATAL_ERROR "the dump after quit ran:\n${out}")
endif()
# The screenshot: a PNG whose header gives the window's size.
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot at ${shot}")
endif()
file(READ "${shot}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 8 width_hex)
string(SUBSTRING "${header}" 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL window_width OR NOT height EQUAL window_height)
  message(FATAL_ERROR "screenshot ${signature} ${width}x${height}, window ${window_width}x${window_height}")
endif()

# A wait for a text that never shows fails the script at its time-out: status 1, the line
# named, and nothing after it run.
file(WRITE "${WORK_DIR}/fail.txt" "wait 0.1\nwait \"No such text anywhere\" 0.5\ndump\n")
run_quenvox(/dev/null --script "${WORK_DIR}/fail.txt")
if(NOT status EQUAL 1 OR NOT out STREQUAL "ok\nerror: line 2: \"No such text anywhere\" did not show within 0.5 s\n")
  message(FATAL_ERROR "failing script: status ${status}, answers:\n${out}")
endif()

# Standard input: an error is answered and the session goes on; the end of input quits.
file(WRITE "${WORK_DIR}/input.txt" "frobnicate\nwait 0.1\n")
run_quenvox("${WORK_DIR}/input.txt")
if(NOT status EQUAL 0 OR NOT out STREQUAL "error: unknown command \"frobnicate\" (help lists the commands)\nok\n")
  message(FATAL_ERROR "standard input: status ${status}, answers:\n${out}")
endif()

# --help lists the options and the commands.
run_quenvox(/dev/null --help)
foreach(part --script --screenshot --after --first-frame --push "tap TEXT" "type #ID TEXT" "swipe left" "scroll #ID"
        "wait TEXT" "screenshot FILE.png" "receive FILE" "push FILE" "pick [FILE]" quit)
  string(FIND "${out}" "${part}" at)
  if(NOT status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "--help (status ${status}) does not mention ${part}:\n${out}")
  endif()
endforeach()

# A launch payload that cannot be read is refused with status 2 before the app starts.
run_quenvox(/dev/null --push "${WORK_DIR}/no-payload.json")
if(NOT status EQUAL 2 OR NOT err MATCHES "cannot read")
  message(FATAL_ERROR "unreadable --push: status ${status}, messages: ${err}")
endif()

# A script that cannot be read, and a script with a mode of its own, are refused with status 2.
run_quenvox(/dev/null --script "${WORK_DIR}/missing.txt")
if(NOT status EQUAL 2 OR NOT err MATCHES "cannot read the script")
  message(FATAL_ERROR "missing script: status ${status}, messages: ${err}")
endif()
run_quenvox(/dev/null --script "${WORK_DIR}/pass.txt" --first-frame)
if(NOT status EQUAL 2 OR NOT err MATCHES "--script goes with neither")
  message(FATAL_ERROR "--script with --first-frame: status ${status}, messages: ${err}")
endif()
