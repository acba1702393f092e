# The bad-reply sweep over every built page; it drives many pages many times.
tallowdesk_test(tst_sweep tst_sweep.cpp)
set_tests_properties(tst_sweep PROPERTIES TIMEOUT 1800)
