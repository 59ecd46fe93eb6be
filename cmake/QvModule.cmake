# qv_module(name dir [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Builds every .cpp under <dir> into the static library qv_<name>. Headers are
# included as "<layer>/<Class>.h" relative to src/ or src/platform/.
function(qv_module name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(qv_${name} STATIC ${srcs})
  target_precompile_headers(qv_${name} REUSE_FROM qv_app_pch)
  target_include_directories(qv_${name} PUBLIC
    ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/platform)
  target_link_libraries(qv_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# qv_test(name dir LIBS ...): one gtest executable from every .cpp under
# tests/<dir>, registered with CTest test by test, each labelled <name>.
function(qv_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_precompile_headers(${name} REUSE_FROM qv_test_pch)
  if(QV_GCC_BEFORE_13)
    # GCC 12 reports the std::optional members of the tests' brace-built case tables as
    # possibly uninitialized where the table is torn down; they never are.
    target_compile_options(${name} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(QV_UNITY_TESTS)
    # Several test files per compiler run: the headers they share (the screen fixtures are
    # header-only) are read and compiled once per batch instead of once per file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A batch includes the test files, so GCC takes a test's fixture in an anonymous
      # namespace for one declared in a header and warns about the tests derived from it.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_test_support qv_test_main GTest::gtest GTest::gmock)
  # Labelled with the executable's name, so "ctest -L net_tests" runs one executable's tests.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS ${name})
endfunction()
