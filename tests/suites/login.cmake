# The login window opens the main window, which needs a real screen: the suite
# runs on a virtual X server, as the shell's does.
tallowdesk_test(tst_login tst_login.cpp)
set_target_properties(tst_login PROPERTIES
  CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1920x1080x24")
set(LOGIN_TEST_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM LOGIN_TEST_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND LOGIN_TEST_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_login PROPERTIES ENVIRONMENT "${LOGIN_TEST_ENVIRONMENT}")
