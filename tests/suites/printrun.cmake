tallowdesk_test(tst_printrun tst_printrun.cpp)
# The screenshots are taken on a virtual X server at 1920 × 1080; the rest runs offscreen.
add_test(NAME tst_printrun_screens
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:tst_printrun> screenshots)
set(PRINTRUN_SCREEN_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM PRINTRUN_SCREEN_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND PRINTRUN_SCREEN_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_printrun_screens PROPERTIES ENVIRONMENT "${PRINTRUN_SCREEN_ENVIRONMENT}" TIMEOUT 600)
