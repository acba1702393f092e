tallowdesk_test(tst_employees tst_employees.cpp)
tallowdesk_test(tst_roles tst_roles.cpp)
