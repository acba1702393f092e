# The parcels top page builds the main window, which needs a real screen: the
# suite runs on a virtual X server, like the shell's.
tallowdesk_test(tst_parcels tst_parcels.cpp)
set_target_properties(tst_parcels PROPERTIES
  CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1920x1080x24")
set(PARCELS_TEST_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM PARCELS_TEST_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND PARCELS_TEST_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_parcels PROPERTIES ENVIRONMENT "${PARCELS_TEST_ENVIRONMENT}")
