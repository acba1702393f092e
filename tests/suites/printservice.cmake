tallowdesk_test(tst_printservice tst_printservice.cpp)
# The print-run window a page's request opens, shown on a virtual X server at 1920 × 1080.
add_test(NAME tst_printservice_screens
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:tst_printservice> screenshot)
set(PRINTSERVICE_SCREEN_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM PRINTSERVICE_SCREEN_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND PRINTSERVICE_SCREEN_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_printservice_screens PROPERTIES ENVIRONMENT "${PRINTSERVICE_SCREEN_ENVIRONMENT}" TIMEOUT 600)
tallowdesk_bench(tst_printservice benchCheckPrintState benchBodyAtTheLimit)
