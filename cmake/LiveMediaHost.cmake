# cmake -DNM=nm -DMODULE=libqv_live_ffmpeg.so -DOUT=file -P LiveMediaHost.cmake
#
# The media module is opened at run time and runs on the opening program's own copy of the
# layers (one main loop, one log, one worker registry), so every program that links the live
# layer must contain and export what the module calls in it. Those are the module's undefined
# C++ symbols that carry no version: libc, the C++ runtime and the media library version
# theirs, and the C entry points of a sanitizer's runtime are left to that runtime.
# OUT becomes a linker response file that pulls each one in from the layers' archives (the link
# fails when one is missing) and puts it in the program's dynamic symbol table. It is only
# rewritten when it changes, so programs relink only when the module's needs change.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *U (_Z[^@ ]+)$")
    string(APPEND options "--require-defined=${CMAKE_MATCH_1}\n--export-dynamic-symbol=${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "${MODULE} needs nothing of the program: the symbol listing is not understood")
endif()
file(WRITE ${OUT}.new "${options}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
