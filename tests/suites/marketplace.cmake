# The first generation's marketplace client and its pages.
tallowdesk_test(tst_marketgateway tst_marketgateway.cpp firstgen.h)
tallowdesk_bench(tst_marketgateway syncOf500Trades)
tallowdesk_test(tst_firstgenpages tst_firstgenpages.cpp firstgen.h)
target_link_libraries(tst_firstgenpages PRIVATE tallowdesk_webview Qt5::WebKitWidgets)
