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
