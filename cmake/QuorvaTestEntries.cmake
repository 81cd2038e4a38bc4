# Script mode: lists the tests of one GoogleTest executable and writes the ctest entries for it,
# one entry per test suite, a suite of more than MAX_TESTS tests split into entries of at most
# that many. Each entry runs its tests in one process (--gtest_filter), so the Qt application,
# the engines and the server logins are set up once per entry rather than once per test.
#
#   cmake -D TEST_EXE=<path> -D OUT_FILE=<file> -D MAX_TESTS=<n> -D ENVIRONMENT=<a=b|c=d>
#         [-D FIXTURES=<name>] [-D RESOURCE_LOCK=<name> [-D LOCK_SOURCES=<a.cpp|b.cpp>]]
#         -P QuorvaTestEntries.cmake
#
# RESOURCE_LOCK goes to the entries of every suite, or, with LOCK_SOURCES, to those of the suites
# those sources define that open the test print scheduler (PlanificadorCups.h): only they print on
# it and read its printers' files.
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

# The suites that take the lock (every one when no sources are given).
set(_lock_all TRUE)
set(_locked_suites "")
if(RESOURCE_LOCK AND LOCK_SOURCES)
  set(_lock_all FALSE)
  string(REPLACE "|" ";" LOCK_SOURCES "${LOCK_SOURCES}")
  foreach(_f IN LISTS LOCK_SOURCES)
    file(READ "${_f}" _text)
    if(NOT _text MATCHES "PlanificadorCups\\.h" OR NOT _text MATCHES "OBRE_PLANIFICADOR_CUPS|\\.Obre\\(\\)")
      continue()
    endif()
    string(REGEX MATCHALL "(TYPED_)?TEST(_F|_P)?\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*," _defs "${_text}")
    foreach(_d IN LISTS _defs)
      string(REGEX REPLACE "^.*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*,$" "\\1" _s "${_d}")
      list(APPEND _locked_suites "${_s}")
    endforeach()
  endforeach()
endif()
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

foreach(_suite IN LISTS _suites)
  # A suite named "...Fill" holds the bodies a test runs in a child process of its own (started
  # with --gtest_filter and what the child needs): the parent's test is the entry, not the body.
  if(_suite MATCHES "Fill$")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${_suite}" _suite_id)
  set(_tests ${_tests_${_suite_id}})
  # A parameterised suite is listed under its instantiation ("Motors/Suite").
  string(REGEX REPLACE "^.*/" "" _base "${_suite}")
  list(FIND _locked_suites "${_base}" _locked)
  set(_suite_props "${_props}")
  if(RESOURCE_LOCK AND (_lock_all OR _locked GREATER_EQUAL 0))
    string(APPEND _suite_props " RESOURCE_LOCK [==[${RESOURCE_LOCK}]==]")
  endif()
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
      "set_tests_properties([==[${_name}]==] PROPERTIES ${_suite_props} SKIP_REGULAR_EXPRESSION [==[${_skip}]==])\n")
    math(EXPR _i "${_last} + 1")
  endwhile()
endforeach()

file(WRITE "${OUT_FILE}" "${_out}")
