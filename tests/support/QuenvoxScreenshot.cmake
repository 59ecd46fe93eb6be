# Runs the quenvox executable in screenshot (and first-frame) mode and checks what it leaves:
#   cmake -DQUENVOX=<path to quenvox> -DWORK_DIR=<scratch folder> -P QuenvoxScreenshot.cmake
# A screenshot written as a PNG with status 0, on a fresh device (the launch stores the app's
# version, so the first-run guide shows once) and again on the same one; an unwritable path and
# unusable arguments fail with a message and a non-zero status. The app's data stays in
# WORK_DIR.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(shot "${WORK_DIR}/shot.png")
set(QUENVOX_ENV "${CMAKE_COMMAND}" -E env "QV_DATA_DIR=${WORK_DIR}/data")

foreach(run first second)
  file(REMOVE "${shot}")
  execute_process(COMMAND ${QUENVOX_ENV} "${QUENVOX}" --screenshot "${shot}" --after 0
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60 INPUT_FILE /dev/null)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run} screenshot run ended with ${status}: ${errors}")
  endif()
  if(NOT EXISTS "${shot}")
    message(FATAL_ERROR "no screenshot at ${shot} after the ${run} run")
  endif()
  file(READ "${shot}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "the ${run} screenshot is not a PNG (starts with ${signature})")
  endif()
  file(GLOB_RECURSE defaults "${WORK_DIR}/data/*defaults.json")
  if(NOT defaults)
    message(FATAL_ERROR "the ${run} launch stored nothing under ${WORK_DIR}/data")
  endif()
  file(READ "${defaults}" stored)
  if(NOT stored MATCHES "\"CurrentVersion\"")
    message(FATAL_ERROR "the ${run} launch did not store the app's version: ${stored}")
  endif()
endforeach()

# The launch-timing mode draws one frame and ends with status 0.
execute_process(COMMAND ${QUENVOX_ENV} "${QUENVOX}" --first-frame
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60 INPUT_FILE /dev/null)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "first-frame run ended with ${status}: ${errors}")
endif()

# Arguments separated by commas, then the message expected on stderr.
set(failing_runs
  "--first-frame,--screenshot,${shot}|exclude each other"
  "--screenshot,${WORK_DIR}/missing-folder/shot.png,--after,0|cannot write"
  "--screenshot|needs a value"
  "--screenshot,${shot},--after,soon|--after needs a number"
  "--after,0|only goes with --screenshot")
foreach(run IN LISTS failing_runs)
  string(REPLACE "|" ";" parts "${run}")
  list(POP_BACK parts expected)
  string(REPLACE "," ";" args "${parts}")
  execute_process(COMMAND ${QUENVOX_ENV} "${QUENVOX}" ${args}
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60 INPUT_FILE /dev/null)
  if(status EQUAL 0 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "quenvox ${args}: status ${status}, messages: ${errors}")
  endif()
endforeach()
