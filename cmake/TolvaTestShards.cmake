# Registers one GoogleTest program's tests with ctest. Read by ctest itself
# when it starts (each test program's CTestTestfile includes a small file that
# sets the variables below and includes this one), so the tests are counted
# from the program as built: a new test needs no registration.
#
#   _tolva_name     program name (the ctest names start with it)
#   _tolva_program  path of the program
#   _tolva_list     cache file of the program's test list
#   _tolva_data     value of TOLVA_TEST_DATA for the tests
#   _tolva_shard_size  tests per process (TOLVA_TEST_SHARD_SIZE)
#   _tolva_by_suite    ON: one process per suite instead of shards
#
# By default the program's tests run in shards: <name>.shardNN runs every
# test whose index in the program's list is NN modulo the shard count, in one
# process, in shuffled order (GoogleTest's own sharding and shuffling; the
# seed is GTEST_RANDOM_SEED when set, otherwise one GoogleTest picks and
# prints). About _tolva_shard_size tests share a process, so a process start
# with the sanitizers is paid once per shard instead of once per test.
#
# Environment, read when ctest starts:
#   TOLVA_TEST_ISOLATED=1     one process per test, named <Suite>.<Test> (the
#                             full isolation: nothing left by another test)
#   TOLVA_TEST_SHARD_SIZE=N   tests per shard for this run (a large N runs
#                             each program as one process)

# The test list, taken again whenever the program is newer than the list.
if(NOT EXISTS "${_tolva_program}")
  add_test("${_tolva_name}.NOT_BUILT" "${_tolva_program}")
  return()
endif()
if(NOT EXISTS "${_tolva_list}" OR "${_tolva_program}" IS_NEWER_THAN "${_tolva_list}")
  execute_process(COMMAND "${_tolva_program}" --gtest_list_tests
                  OUTPUT_VARIABLE _tolva_out ERROR_VARIABLE _tolva_err
                  RESULT_VARIABLE _tolva_result)
  if(NOT _tolva_result EQUAL 0)
    # A program that cannot list its tests fails as a test of its own, with
    # what it printed.
    file(REMOVE "${_tolva_list}")
    add_test("${_tolva_name}.LIST_FAILED" "${_tolva_program}" --gtest_list_tests)
    return()
  endif()
  # "Suite." lines (a "  # TypeParam = ..." note may follow) start a suite;
  # indented lines name its tests (a "  # GetParam() = ..." note may follow).
  set(_tolva_tests "")
  set(_tolva_suite "")
  string(REPLACE ";" "" _tolva_out "${_tolva_out}")
  string(REPLACE "\n" ";" _tolva_lines "${_tolva_out}")
  foreach(_tolva_line IN LISTS _tolva_lines)
    string(REGEX REPLACE " *#.*$" "" _tolva_line "${_tolva_line}")
    if(_tolva_line MATCHES "^([^ ].*\\.)$")
      set(_tolva_suite "${CMAKE_MATCH_1}")
    elseif(_tolva_line MATCHES "^  +([^ ]+)$" AND _tolva_suite)
      list(APPEND _tolva_tests "${_tolva_suite}${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${_tolva_list}" "${_tolva_tests}")
endif()
file(READ "${_tolva_list}" _tolva_tests)

# GoogleTest skips disabled tests itself; they are not counted.
list(FILTER _tolva_tests EXCLUDE REGEX "(^|\\.)DISABLED_")
list(LENGTH _tolva_tests _tolva_count)
if(_tolva_count EQUAL 0)
  return()
endif()

if("$ENV{TOLVA_TEST_ISOLATED}")
  foreach(_tolva_test IN LISTS _tolva_tests)
    add_test("${_tolva_test}" "${_tolva_program}" "--gtest_filter=${_tolva_test}")
    set_tests_properties("${_tolva_test}" PROPERTIES
      ENVIRONMENT "TOLVA_TEST_DATA=${_tolva_data}")
  endforeach()
  return()
endif()

if(_tolva_by_suite)
  # One process per suite, named <name>.<Suite>.
  set(_tolva_suites "")
  foreach(_tolva_test IN LISTS _tolva_tests)
    string(REGEX REPLACE "\\..*$" "" _tolva_suite "${_tolva_test}")
    list(APPEND _tolva_suites "${_tolva_suite}")
  endforeach()
  list(REMOVE_DUPLICATES _tolva_suites)
  foreach(_tolva_suite IN LISTS _tolva_suites)
    add_test("${_tolva_name}.${_tolva_suite}" "${_tolva_program}" --gtest_shuffle "--gtest_filter=${_tolva_suite}.*")
    set_tests_properties("${_tolva_name}.${_tolva_suite}" PROPERTIES
      ENVIRONMENT "TOLVA_TEST_DATA=${_tolva_data}")
  endforeach()
  return()
endif()

if("$ENV{TOLVA_TEST_SHARD_SIZE}" MATCHES "^[1-9][0-9]*$")
  set(_tolva_shard_size "$ENV{TOLVA_TEST_SHARD_SIZE}")
endif()
math(EXPR _tolva_shards "(${_tolva_count} + ${_tolva_shard_size} - 1) / ${_tolva_shard_size}")
math(EXPR _tolva_last "${_tolva_shards} - 1")
foreach(_tolva_index RANGE ${_tolva_last})
  # Two digits at least, so the shards sort in order.
  set(_tolva_number "0${_tolva_index}")
  string(REGEX REPLACE "^0([0-9][0-9]+)$" "\\1" _tolva_number "${_tolva_number}")
  set(_tolva_test "${_tolva_name}.shard${_tolva_number}")
  add_test("${_tolva_test}" "${_tolva_program}" --gtest_shuffle)
  set_tests_properties("${_tolva_test}" PROPERTIES
    ENVIRONMENT "TOLVA_TEST_DATA=${_tolva_data};GTEST_TOTAL_SHARDS=${_tolva_shards};GTEST_SHARD_INDEX=${_tolva_index}")
endforeach()
