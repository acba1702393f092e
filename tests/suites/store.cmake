tallowdesk_test(tst_tradestore tst_tradestore.cpp)
tallowdesk_test(tst_road tst_road.cpp)
tallowdesk_test(tst_heldtrades tst_heldtrades.cpp)
