# Registration, password recovery and change, and the safety check of a
# risky login, which ends in the main window: a real screen, as the login's.
tallowdesk_test(tst_account tst_account.cpp)
set_target_properties(tst_account PROPERTIES
  CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1920x1080x24")
set(ACCOUNT_TEST_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM ACCOUNT_TEST_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND ACCOUNT_TEST_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_account PROPERTIES ENVIRONMENT "${ACCOUNT_TEST_ENVIRONMENT}")
