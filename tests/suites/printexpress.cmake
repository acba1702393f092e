tallowdesk_test(tst_printexpress tst_printexpress.cpp)
# Prints the stand-in's unprinted sample waybills to the PDF queue, as
# tst_heldtrades does: never at once (see store.cmake).
set_tests_properties(tst_printexpress PROPERTIES RESOURCE_LOCK standin_sample_waybills)
