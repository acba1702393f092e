tallowdesk_test(tst_standin tst_standin.cpp)
tallowdesk_test(tst_testkit tst_testkit.cpp)
tallowdesk_test(tst_installation tst_installation.cpp)
tallowdesk_test(tst_printlib tst_printlib.cpp)
