# QV_SANITIZE and QV_FUZZ: instrumentation flags for every target of the build, the
# precompiled headers included (a header precompiled without the flags would be refused).
if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QV_FUZZ=ON needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback for libFuzzer in every library; fuzz targets add the fuzzer's main.
  # QV_FUZZ_INSTRUMENT=OFF leaves out the coverage and the sanitizers: targets that link and
  # start but learn nothing, for a check that they still build (the CI's), at a fraction of
  # the compile time.
  if(QV_FUZZ_INSTRUMENT)
    add_compile_options(-fsanitize=fuzzer-no-link)
    if(NOT QV_SANITIZE)
      set(QV_SANITIZE "address,undefined")
    endif()
  endif()
endif()

if(QV_SANITIZE)
  string(REPLACE "," ";" qv_sanitizers "${QV_SANITIZE}")
  foreach(s ${qv_sanitizers})
    if(NOT s MATCHES "^(address|undefined|thread|leak)$")
      message(FATAL_ERROR "QV_SANITIZE: unknown sanitizer '${s}'")
    endif()
  endforeach()
  if("thread" IN_LIST qv_sanitizers AND "address" IN_LIST qv_sanitizers)
    message(FATAL_ERROR "QV_SANITIZE: thread cannot be combined with address")
  endif()
  add_compile_options(-fsanitize=${QV_SANITIZE} -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=${QV_SANITIZE})
  if("undefined" IN_LIST qv_sanitizers)
    # Undefined behaviour stops the test that met it instead of scrolling past in its output.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
