# The first generation's shop sender addresses, first home page and weighing page.
tallowdesk_test(tst_shopaddress tst_shopaddress.cpp firstgen.h)
tallowdesk_test(tst_firsthome tst_firsthome.cpp)
