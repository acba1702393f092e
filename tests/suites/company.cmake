tallowdesk_test(tst_shops tst_shops.cpp)
tallowdesk_test(tst_authorweb tst_authorweb.cpp)
# The authorisation's browser comes from the web-view library, linked here so
# the suite can drive its pages.
target_link_libraries(tst_authorweb PRIVATE tallowdesk_webview Qt5::WebKitWidgets)
tallowdesk_test(tst_company tst_company.cpp)
