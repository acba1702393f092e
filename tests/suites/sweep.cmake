# The bad-reply sweep over every built page; it drives many pages many times,
# and far slower under the sanitizers.
tallowdesk_test(tst_sweep tst_sweep.cpp)
if(TALLOWDESK_SANITIZE)
  set_tests_properties(tst_sweep PROPERTIES TIMEOUT 5400 ENVIRONMENT "${TEST_ENVIRONMENT};QTEST_FUNCTION_TIMEOUT=1800000")
else()
  set_tests_properties(tst_sweep PROPERTIES TIMEOUT 1800)
endif()
