tallowdesk_test(tst_packing tst_packing.cpp)
