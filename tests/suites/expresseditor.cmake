tallowdesk_test(tst_expresseditor tst_expresseditor.cpp)
# Its screenshots are taken on a virtual X server at 96 dpi; the rest runs offscreen.
add_test(NAME tst_expresseditor_screens
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:tst_expresseditor>
                 screenshotEditorOverUploadedBackground screenshotQrDialog)
set(EDITOR_SCREEN_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM EDITOR_SCREEN_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND EDITOR_SCREEN_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_expresseditor_screens PROPERTIES ENVIRONMENT "${EDITOR_SCREEN_ENVIRONMENT}" TIMEOUT 600)
