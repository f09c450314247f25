# Compiler set-up shared by every target: C++20, warnings, ccache, sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# ccache, shared across checkouts: paths below the source folder are hashed
# relative to it and the working folder is left out of the hash, so a fresh
# clone elsewhere (CI, another worktree) hits what this one compiled. The
# sloppiness lets ccache cache the compiles that use the precompiled header.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_ccache ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER   ${_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)   # the URL-session stand-in transfers through libcurl
find_package(PNG REQUIRED)    # the Metal stand-in's frame view writes PNG pictures
find_package(GTest)
find_library(ZSTD_LIBRARY zstd REQUIRED)

# Flags every target of ours gets (not the third-party code).
add_library(tolva_build_flags INTERFACE)
target_include_directories(tolva_build_flags INTERFACE ${PROJECT_SOURCE_DIR})
# __FILE__ relative to the source folder (GoogleTest prints it in every
# check): the same text in every checkout, so ccache hits across them.
target_compile_options(tolva_build_flags INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # No time stamp in precompiled headers, so ccache can cache their users.
  target_compile_options(tolva_build_flags INTERFACE -Wno-unused-private-field
    "SHELL:-Xclang -fno-pch-timestamp")
endif()

# Test sources (the TOLVA_TEST_CODE targets of tolva_test) are compiled
# without optimisation in every build: code generation is most of their
# compile time, and the engine they test keeps its optimisation.
set(_test_code $<BOOL:$<TARGET_PROPERTY:TOLVA_TEST_CODE>>)
if(TOLVA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The code under test is optimised a little (-O1) so the suite runs fast.
  # The test sources themselves (TOLVA_TEST_CODE) are not optimised and make
  # their address checks as calls instead of inline code: the same checks,
  # at about half the compile time. Line tables only (-g1): enough for
  # sanitizer reports and backtraces, a quarter less compile time than -g.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(_asan_calls "SHELL:-mllvm -asan-instrumentation-with-call-threshold=0")
  else()
    set(_asan_calls --param=asan-instrumentation-with-call-threshold=0)
  endif()
  target_compile_options(tolva_build_flags INTERFACE ${_san} -g1
    $<IF:${_test_code},-O0,-O1> $<${_test_code}:${_asan_calls}>)
  target_link_options(tolva_build_flags INTERFACE ${_san})
  target_compile_definitions(tolva_build_flags INTERFACE TOLVA_SANITIZED=1)
elseif(TOLVA_TSAN)
  # As above, the test sources themselves are not optimised.
  target_compile_options(tolva_build_flags INTERFACE -fsanitize=thread -g
    $<IF:${_test_code},-O0,-O1>)
  target_link_options(tolva_build_flags INTERFACE -fsanitize=thread)
  target_compile_definitions(tolva_build_flags INTERFACE TOLVA_SANITIZED=1)
else()
  # Optimised builds too: the engine is optimised, the test sources are not.
  target_compile_options(tolva_build_flags INTERFACE $<${_test_code}:-O0>)
endif()

# tolva_layer(name folder...): a static library of every .cpp below the
# folders. Nothing is made while a layer has no sources yet.
function(tolva_layer name)
  set(_src "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND _src ${_found})
  endforeach()
  # The process entry is not part of any library.
  list(FILTER _src EXCLUDE REGEX "/Tolva/Apple/Main/Tolva_Apple_Entry\\.cpp$")
  if(NOT _src)
    # An empty layer still exists as a target so others can link it.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tolva_build_flags)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_link_libraries(${name} PUBLIC tolva_build_flags)
  # A function used by one file lives in that file's anonymous namespace: a
  # definition with no declaration before it does not build, so the compiler
  # sees every file-local function and reports it when it goes unused.
  target_compile_options(${name} PRIVATE -Werror=missing-declarations)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang names g++'s missing-declarations check missing-prototypes.
    target_compile_options(${name} PRIVATE -Werror=missing-prototypes)
  endif()
  if(TOLVA_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()

# tolva_test(name folder libs...): one GoogleTest executable of every .cpp
# below the folder, registered with ctest in shards of about
# TOLVA_TEST_SHARD_SIZE tests, each shard one process running its tests in
# shuffled order (TOLVA_TEST_ISOLATED=1 in ctest's environment: one process
# per test instead; see cmake/TolvaTestShards.cmake).
#
# Test sources build in unity batches (TOLVA_TEST_UNITY_BATCH files per
# compile) on one precompiled header of GoogleTest and the standard headers
# the tests share; the first test target builds it, the others reuse it.
# Every file-local name in a test file therefore lives in a namespace named
# after the file (see docs/systems/build-and-tests.md, "Keeping the build fast").
set(TOLVA_TEST_UNITY_BATCH 16 CACHE STRING "Test sources per unity batch")
# Tests per process: each sanitized process pays its start and its leak scan
# at exit once, so on few cores bigger shards pay (2 cores: 100, about 30 s
# of CPU less for the suite than 25), while many cores keep 25 so that the
# shards spread over every core to the end. From the cores this configure may
# use (nproc follows taskset) unless the cache or -D names a size.
execute_process(COMMAND nproc OUTPUT_VARIABLE _tolva_cores OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE _tolva_nproc_result)
if(NOT _tolva_nproc_result EQUAL 0 OR NOT _tolva_cores MATCHES "^[1-9][0-9]*$")
  cmake_host_system_information(RESULT _tolva_cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR _tolva_shard_default "200 / ${_tolva_cores}")
if(_tolva_shard_default LESS 25)
  set(_tolva_shard_default 25)
elseif(_tolva_shard_default GREATER 100)
  set(_tolva_shard_default 100)
endif()
set(TOLVA_TEST_SHARD_SIZE ${_tolva_shard_default} CACHE STRING
    "Tests per test process (one ctest entry per shard); by default 200 / cores, 25 to 100")
set(TOLVA_TEST_BY_SUITE program_tests)
set(TOLVA_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <atomic> <cstdint> <cstdlib> <cstring> <functional> <map>
  <memory> <random> <set> <string> <thread> <utility> <vector>)
function(tolva_test name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES TOLVA_TEST_CODE ON)
  if(TOLVA_SANITIZE)
    # ctest starts the program once per test: a position-dependent program
    # has far fewer relocations to apply at start (about 15% of a start with
    # the sanitizers' metadata).
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  if(TOLVA_UNITY)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOLVA_TEST_UNITY_BATCH})
  endif()
  get_property(_pch_owner GLOBAL PROPERTY TOLVA_TEST_PCH_OWNER)
  if(_pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${_pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE ${TOLVA_TEST_PCH_HEADERS})
    set_property(GLOBAL PROPERTY TOLVA_TEST_PCH_OWNER ${name})
  endif()
  # Registered when ctest starts, from the program's own test list: shards of
  # about TOLVA_TEST_SHARD_SIZE tests, each one process (cmake/TolvaTestShards.cmake);
  # the programs named in TOLVA_TEST_BY_SUITE run one process per suite
  # instead (their suites share expensive set-ups, such as whole runs of the
  # game, between their own tests only).
  set(_by_suite OFF)
  if(name IN_LIST TOLVA_TEST_BY_SUITE)
    set(_by_suite ON)
  endif()
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
"set(_tolva_name \"${name}\")
set(_tolva_program \"$<TARGET_FILE:${name}>\")
set(_tolva_list \"${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.txt\")
set(_tolva_data \"${PROJECT_SOURCE_DIR}/Tests/Data\")
set(_tolva_shard_size ${TOLVA_TEST_SHARD_SIZE})
set(_tolva_by_suite ${_by_suite})
include(\"${PROJECT_SOURCE_DIR}/cmake/TolvaTestShards.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# tolva_link(layer deps...): links a layer whether or not it has sources yet.
function(tolva_link name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
