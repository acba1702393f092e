tallowdesk_test(tst_titlebar tst_titlebar.cpp)
# Its web-view dialogs come from the web-view library, linked here so the
# suite can name their class.
target_link_libraries(tst_titlebar PRIVATE tallowdesk_webview Qt5::WebKitWidgets)
