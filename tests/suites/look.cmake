# Readability across pages: the fonts the forms name, captions that fit their
# controls, window titles.
tallowdesk_test(tst_look tst_look.cpp)

# The pages whose captions also fit at a larger font DPI.
add_test(NAME tst_look_120dpi
         COMMAND tst_look "captionsFit:home page" "captionsFit:offers pop-up" "captionsFit:add employee"
                 "captionsFit:login card" "captionsFit:scan page" "captionsFit:sms rules")
set(LOOK_120_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM LOOK_120_ENVIRONMENT REPLACE "^QT_FONT_DPI=.*" "QT_FONT_DPI=120")
set_tests_properties(tst_look_120dpi PROPERTIES ENVIRONMENT "${LOOK_120_ENVIRONMENT}" TIMEOUT 600)

# The dialogs that must show whole, on a virtual X server at 1920 × 1080.
add_test(NAME tst_look_screen
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:tst_look> windowsShowWhole)
set(LOOK_SCREEN_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM LOOK_SCREEN_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND LOOK_SCREEN_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
set_tests_properties(tst_look_screen PROPERTIES ENVIRONMENT "${LOOK_SCREEN_ENVIRONMENT}" TIMEOUT 600)
