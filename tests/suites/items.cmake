tallowdesk_test(tst_items tst_items.cpp)
tallowdesk_test(tst_sms tst_sms.cpp)
