tallowdesk_test(tst_items tst_items.cpp)
