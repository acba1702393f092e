tallowdesk_test(tst_tradestore tst_tradestore.cpp)
tallowdesk_test(tst_road tst_road.cpp)
tallowdesk_test(tst_heldtrades tst_heldtrades.cpp)
# Both print the stand-in's sample trade 88003 (731234567893) to the one PDF
# queue, and each reads back the page that carries that number: never at once.
set_tests_properties(tst_heldtrades PROPERTIES RESOURCE_LOCK standin_sample_waybills)
