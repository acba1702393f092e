tallowdesk_test(tst_templatelists tst_templatelists.cpp)
# Its screenshots, and the picker's activation without a window manager, run on a
# virtual X server at 96 dpi; the rest runs offscreen.
add_test(NAME tst_templatelists_screens
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:tst_templatelists> screenshots activationSettles)
set(TEMPLATELISTS_SCREEN_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM TEMPLATELISTS_SCREEN_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND TEMPLATELISTS_SCREEN_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_templatelists_screens PROPERTIES ENVIRONMENT "${TEMPLATELISTS_SCREEN_ENVIRONMENT}" TIMEOUT 600)
