tallowdesk_test(tst_fill tst_fill.cpp)
