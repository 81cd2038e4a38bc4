# Script mode: lists the tests of one GoogleTest executable and writes the ctest entries for it,
# one entry per test suite, a suite of more than MAX_TESTS tests split into entries of at most
# that many. Each entry runs its tests in one process (--gtest_filter), so the Qt application,
# the engines and the server logins are set up once per entry rather than once per test.
#
#   cmake -D TEST_EXE=<path> -D OUT_FILE=<file> -D MAX_TESTS=<n> -D ENVIRONMENT=<a=b;c=d>
#         [-D FIXTURES=<name>] [-D RESOURCE_LOCK=<name>] -P QuorvaTestEntries.cmake
#
# A failing test is named in the entry's output by GoogleTest ("[  FAILED  ] Suite.Test").
# An entry whose tests were all skipped is reported as skipped. Suites whose name ends in "Fill" are
# child-process bodies and get no entry.

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${TEST_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE _list
  ERROR_VARIABLE _err
  RESULT_VARIABLE _rc
  TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed (${_rc}):\n${_list}\n${_err}")
endif()

string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE ";" "\\;" _list "${_list}")
string(REPLACE "\n" ";" _lines "${_list}")

set(_suites "")
set(_suite "")
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "")
    continue()
  endif()
  # Drop the "  # GetParam() = ..." comment GoogleTest adds to parameterised names.
  string(REGEX REPLACE "[ ]+#.*$" "" _line "${_line}")
  if(_line MATCHES "^  (.+)$")
    set(_t "${CMAKE_MATCH_1}")
    list(APPEND _tests_${_suite_id} "${_t}")
  elseif(_line MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${_suite}" _suite_id)
    list(APPEND _suites "${_suite}")
    set(_tests_${_suite_id} "")
  endif()
endforeach()

set(_out "# Generated from ${TEST_EXE} by QuorvaTestEntries.cmake\n")
set(_props "ENVIRONMENT [==[${ENVIRONMENT}]==]")
if(FIXTURES)
  string(APPEND _props " FIXTURES_REQUIRED [==[${FIXTURES}]==]")
endif()
if(RESOURCE_LOCK)
  string(APPEND _props " RESOURCE_LOCK [==[${RESOURCE_LOCK}]==]")
endif()

foreach(_suite IN LISTS _suites)
  # A suite named "...Fill" holds the bodies a test runs in a child process of its own (started
  # with --gtest_filter and what the child needs): the parent's test is the entry, not the body.
  if(_suite MATCHES "Fill$")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${_suite}" _suite_id)
  set(_tests ${_tests_${_suite_id}})
  list(LENGTH _tests _n)
  if(_n EQUAL 0)
    continue()
  endif()
  math(EXPR _parts "(${_n} + ${MAX_TESTS} - 1) / ${MAX_TESTS}")
  math(EXPR _per "(${_n} + ${_parts} - 1) / ${_parts}")
  set(_part 0)
  set(_i 0)
  while(_i LESS _n)
    math(EXPR _part "${_part} + 1")
    math(EXPR _last "${_i} + ${_per} - 1")
    if(_last GREATER_EQUAL _n)
      math(EXPR _last "${_n} - 1")
    endif()
    if(_parts EQUAL 1)
      set(_name "${_suite}")
      set(_filter "${_suite}.*")
      set(_count ${_n})
    else()
      set(_name "${_suite}#${_part}of${_parts}")
      set(_filter "")
      foreach(_k RANGE ${_i} ${_last})
        list(GET _tests ${_k} _t)
        if(_filter STREQUAL "")
          set(_filter "${_suite}.${_t}")
        else()
          string(APPEND _filter ":${_suite}.${_t}")
        endif()
      endforeach()
      math(EXPR _count "${_last} - ${_i} + 1")
    endif()
    if(_count EQUAL 1)
      set(_skip "\\[  SKIPPED \\] 1 test,")
    else()
      set(_skip "\\[  SKIPPED \\] ${_count} tests,")
    endif()
    string(APPEND _out
      "add_test([==[${_name}]==] [==[${TEST_EXE}]==] [==[--gtest_filter=${_filter}]==])\n"
      "set_tests_properties([==[${_name}]==] PROPERTIES ${_props} SKIP_REGULAR_EXPRESSION [==[${_skip}]==])\n")
    math(EXPR _i "${_last} + 1")
  endwhile()
endforeach()

file(WRITE "${OUT_FILE}" "${_out}")
