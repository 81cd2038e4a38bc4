# Shared build settings for every QUORVA target.

set(QUORVA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Qt headers precompiled once, by quorva_util, and reused by every other library (the headers and
# the flags that matter to them are the same everywhere); the set stays small on purpose.
set(QUORVA_PCH_CORE <QString> <QStringList> <QList> <QVariant> <QDate> <QDateTime> <QTime> <QHash> <QMap> <memory> <vector> <functional>)

# quorva_library(<name> [WIDGETS] LIBS <targets...>)
# One static library per source folder, built from every .cpp in that folder.
function(quorva_library name)
  cmake_parse_arguments(QL "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUORVA_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${QL_LIBS})
  if(QL_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  if(name STREQUAL "quorva_util")
    target_precompile_headers(${name} PRIVATE ${QUORVA_PCH_CORE})
  else()
    target_precompile_headers(${name} REUSE_FROM quorva_util)
  endif()
  quorva_batches(${name})
endfunction()

# The libraries and the test programs are compiled in batches of their sources (unity builds): a
# source spends most of its compile time parsing the same Qt, GoogleTest and program headers, which a
# batch parses once. Configure with -DQUORVA_UNITY=OFF to compile each source on its own.
option(QUORVA_UNITY "Compile the libraries' and test programs' sources in batches" ON)
set(QUORVA_UNITY_BATCH 8)
include(${CMAKE_CURRENT_LIST_DIR}/QuorvaUnity.cmake)

# quorva_batches(<target>): a target compiled in batches, once all its sources are added.
function(quorva_batches target)
  if(QUORVA_UNITY)
    quorva_unity_groups(${target} ${QUORVA_UNITY_BATCH})
    # A type that holds a type of its file's anonymous namespace is fine in its own file, but GCC
    # warns once the file is included into a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Tests of one suite share a process; a suite larger than this is split into several entries.
set(QUORVA_TESTS_PER_ENTRY 16)
set(QUORVA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# The embedded Firebird engine of the tests keeps its lock tables in a folder of this build, not in
# the machine's shared one: a process of another run killed inside an attach cannot stall this one.
set(QUORVA_TEST_FIREBIRD_LOCK "FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/firebird-lock")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/firebird-lock)
# Test databases are thrown away after each test, so the tests skip the disk flushes the engines
# make on every commit and DDL statement (fsync, O_SYNC): libeatmydata (package eatmydata) is
# preloaded into every test process, and into the processes they start. A killed process loses
# nothing by it (its writes are in the page cache); only a power cut would, which no test makes.
find_library(QUORVA_EATMYDATA NAMES eatmydata)
set(QUORVA_TEST_PRELOAD "")
if(QUORVA_EATMYDATA)
  set(QUORVA_TEST_PRELOAD "LD_PRELOAD=${QUORVA_EATMYDATA}")
endif()

# quorva_test(<name> [WIDGETS] [PRINT_SCHEDULER] LIBS <targets...>)
# One GoogleTest executable per library, built from every .cpp in the test folder; WIDGETS runs
# it in a widget application on the offscreen platform. PRINT_SCHEDULER: the program prints on the
# test servers' print scheduler, whose printers keep only their last job; the entries of its suites
# that open the scheduler take the scheduler's lock, so no two of them run at the same time. Only a
# test that opens the scheduler (PlanificadorCups.h) prints on it: the other suites of the program
# run beside them.
set(QUORVA_LOCK_PRINT_SCHEDULER quorva_print_scheduler)
function(quorva_test name)
  cmake_parse_arguments(QT "WIDGETS;PRINT_SCHEDULER" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_compile_options(${name} PRIVATE ${QUORVA_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(QT_WIDGETS)
    set(_main quorva_test_main_widgets)
  else()
    set(_main quorva_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${QT_LIBS} ${_main} quorva_test_support GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM quorva_test_support)
  quorva_batches(${name})
  # One ctest entry per test suite (see QuorvaTestEntries.cmake), listed after each link.
  # Executables with company databases wait for the template databases of the run.
  set(_env "QUORVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}|QT_QPA_PLATFORM=offscreen|${QUORVA_TEST_FIREBIRD_LOCK}")
  if(QUORVA_TEST_PRELOAD)
    string(APPEND _env "|${QUORVA_TEST_PRELOAD}")
  endif()
  set(_fixtures "")
  if("quorva_test_empresa" IN_LIST QT_LIBS)
    set(_fixtures quorva_templates)
  endif()
  set(_locks "")
  set(_lock_sources "")
  if(QT_PRINT_SCHEDULER)
    set(_locks ${QUORVA_LOCK_PRINT_SCHEDULER})
    # Read again after each link, so that a suite that starts opening the scheduler takes the lock.
    list(JOIN _src "|" _lock_sources)
  endif()
  set(_entries "${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "TEST_EXE=$<TARGET_FILE:${name}>" -D "OUT_FILE=${_entries}"
            -D MAX_TESTS=${QUORVA_TESTS_PER_ENTRY} -D "ENVIRONMENT=${_env}" -D "FIXTURES=${_fixtures}"
            -D "RESOURCE_LOCK=${_locks}" -D "LOCK_SOURCES=${_lock_sources}"
            -P ${QUORVA_CMAKE_DIR}/QuorvaTestEntries.cmake
    VERBATIM)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake"
    "if(EXISTS \"${_entries}\")\n  include(\"${_entries}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
endfunction()
