tallowdesk_test(tst_localdata tst_localdata.cpp)
tallowdesk_test(tst_shopcache tst_shopcache.cpp)
tallowdesk_test(tst_refresh tst_refresh.cpp)
