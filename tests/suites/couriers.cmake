# The courier settings page: common couriers and their dialogs; the
# couriers by area with the region tree and the area dialogs.
tallowdesk_test(tst_couriers tst_couriers.cpp)
tallowdesk_test(tst_courierareas tst_courierareas.cpp)
tallowdesk_bench(tst_courierareas benchOpenEveryRegion)
