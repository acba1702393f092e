tallowdesk_test(tst_items tst_items.cpp)
tallowdesk_test(tst_sms tst_sms.cpp)
tallowdesk_bench(tst_items fillFigures)
tallowdesk_bench(tst_sms fillFigures)
