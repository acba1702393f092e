tallowdesk_test(tst_pickers tst_pickers.cpp)
