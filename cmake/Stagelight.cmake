# Helpers shared by every folder's CMakeLists.txt.

function(sl_add_subdirectories parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# sl_library(NAME sl_core SOURCES a.cpp b.cpp DEPS other PUBLIC_DEPS x)
# The include root is the repository root, so headers are included as
# "platform/core/Runtime.h" or "game/shell/MainGame.h".
function(sl_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_PUBLIC_DEPS)
    target_link_libraries(${A_NAME} PUBLIC ${A_PUBLIC_DEPS})
  endif()
  if(A_DEPS)
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS})
  endif()
endfunction()

# sl_test(NAME core_tests SOURCES x_test.cpp DEPS sl_core)
# Tests run from the repository root so they can find content/ and tests/fixtures.
function(sl_test)
  cmake_parse_arguments(A "" "NAME;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    message(STATUS "test ${A_NAME} has no sources yet; skipped")
    return()
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${A_NAME} PRIVATE SL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  gtest_discover_tests(${A_NAME}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${A_TIMEOUT})
endfunction()

# sl_bench(NAME bench_store SOURCES store_bench.cpp DEPS sl_store)
# Benchmarks are executables named bench_*; scripts/bench runs them all.
function(sl_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_compile_definitions(${A_NAME} PRIVATE SL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
