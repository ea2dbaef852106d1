include(GoogleTest)

# quorin_add_test(NAME SOURCES ... LIBS ... [GUI])
# Every test gets a timeout, so a stuck dialog fails in minutes instead of hanging the run.
# GUI tests are built with Qt's moc and run under Qt's offscreen platform.
function(quorin_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quorin_options ${T_LIBS} quorin_platform_testing GTest::gtest GTest::gtest_main)
  set(env "")
  if(T_GUI)
    quorin_use_qt(${name})
    target_link_libraries(${name} PRIVATE quorin_platform_qt_testing)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()
