# The bad-reply sweep over every built page. It drives many pages many times,
# far slower under the sanitizers, so it runs in parts that CTest spreads over
# the cores: part k of n sweeps every n-th row of the window-and-kind table,
# and a page added to the page table joins a part with no change here.
# tst_sweep is the first part and also runs the suite's other tests. Parts
# that share no factor with the number of kinds of bad reply (18) give each
# part every kind, the slow ones (10000 rows) included, in turn.
set(SWEEP_PARTS 25)
tallowdesk_test(tst_sweep tst_sweep.cpp sweepkit.cpp)
get_test_property(tst_sweep ENVIRONMENT sweep_environment)
set(sweep_timeout 1800)
if(TALLOWDESK_SANITIZE)
  list(APPEND sweep_environment "QTEST_FUNCTION_TIMEOUT=1800000")
  set(sweep_timeout 5400)
endif()
foreach(part RANGE 1 ${SWEEP_PARTS})
  if(part EQUAL 1)
    set(test tst_sweep)
  else()
    set(test tst_sweep_${part})
    add_test(NAME ${test} COMMAND tst_sweep badReplies)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${sweep_timeout}
    ENVIRONMENT "${sweep_environment};TALLOWDESK_SWEEP_PART=${part}/${SWEEP_PARTS}")
endforeach()
