tallowdesk_test(tst_shops tst_shops.cpp)
