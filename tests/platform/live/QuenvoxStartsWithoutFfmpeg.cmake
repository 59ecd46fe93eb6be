# cmake -DQUENVOX=path/to/quenvox -DNM=nm -P QuenvoxStartsWithoutFfmpeg.cmake
#
# Fails when FFmpeg (or the media module that carries it) is among the libraries the quenvox
# executable loads at start, and when the executable no longer contains the live layer's
# factory, which would make the first check vacuous.
execute_process(COMMAND ldd ${QUENVOX} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${QUENVOX} failed (${status})")
endif()
string(REGEX MATCHALL "[^\n\t ]*(libav[a-z]*|libsw[a-z]*|libpostproc|libqv_live_ffmpeg)[^\n\t ]*" found "${libraries}")
if(found)
  message(FATAL_ERROR "quenvox loads FFmpeg at start: ${found}\n${libraries}")
endif()

execute_process(COMMAND ${NM} -C ${QUENVOX} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols MATCHES "livevideo::LiveVideoFactory::makePlayer")
  message(FATAL_ERROR "quenvox does not contain the live layer's factory: this check proves nothing")
endif()
string(REGEX MATCHALL "\n" lines "${libraries}")
list(LENGTH lines count)
message(STATUS "quenvox loads ${count} shared objects at start, none of FFmpeg")
