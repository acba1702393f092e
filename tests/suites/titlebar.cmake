tallowdesk_test(tst_titlebar tst_titlebar.cpp)
