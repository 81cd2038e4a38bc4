# Shared build settings for every QUORVA target.

set(QUORVA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Qt headers precompiled once per target; the set stays small on purpose.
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
  target_precompile_headers(${name} PRIVATE ${QUORVA_PCH_CORE})
endfunction()

# quorva_test(<name> [WIDGETS] LIBS <targets...>)
# One GoogleTest executable per library, built from every .cpp in the test folder; WIDGETS runs
# it in a widget application on the offscreen platform.
function(quorva_test name)
  cmake_parse_arguments(QT "WIDGETS" "" "LIBS" ${ARGN})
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
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUORVA_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_QPA_PLATFORM=offscreen")
endfunction()
