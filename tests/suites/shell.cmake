# The main window needs a real screen: the suite runs on a virtual X server,
# with no desktop session bus to look for (the look-up only leaks in libdbus).
tallowdesk_test(tst_shell tst_shell.cpp support/lockrefusal.cpp)
add_dependencies(tst_shell Tallowdesk)
set_target_properties(tst_shell PROPERTIES
  CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1920x1080x24")
set(SHELL_TEST_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM SHELL_TEST_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND SHELL_TEST_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_shell PROPERTIES ENVIRONMENT "${SHELL_TEST_ENVIRONMENT}")
# Its child program that quits while the canvas's or a packing run's pictures decode.
add_executable(picturequit picturequit.cpp)
target_link_libraries(picturequit PRIVATE quirefold Qt5::Test)
target_include_directories(picturequit PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
set_target_properties(picturequit PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  BUILD_RPATH "${APP_DIR}")
add_dependencies(tst_shell picturequit)
# Its child program ended from outside (a signal) or while its picture work
# outlasts it; the suite asks the X server itself whether a window is shown.
add_executable(programend programend.cpp support/lockrefusal.cpp $<TARGET_OBJECTS:tallowdesk_resources>)
target_link_libraries(programend PRIVATE tallowdesk_core testkit Qt5::Test)
set_target_properties(programend PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  BUILD_RPATH "${APP_DIR}")
add_dependencies(programend dist)
add_dependencies(tst_shell programend)
target_link_libraries(tst_shell PRIVATE xcb)
