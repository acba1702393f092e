tallowdesk_test(tst_sending tst_sending.cpp)
