# The click sweep over every swept window: double clicks and windows opened
# and closed again. Like the bad-reply sweep it runs in parts that CTest
# spreads over the cores: part k of n takes every n-th row of the
# window-and-kind table, so a window added to the table joins a part by itself.
set(SWEEPCLICKS_PARTS 8)
tallowdesk_test(tst_sweepclicks tst_sweepclicks.cpp sweepkit.cpp)
get_test_property(tst_sweepclicks ENVIRONMENT sweepclicks_environment)
set(sweepclicks_timeout 1800)
if(TALLOWDESK_SANITIZE)
  list(APPEND sweepclicks_environment "QTEST_FUNCTION_TIMEOUT=1800000")
  set(sweepclicks_timeout 5400)
endif()
foreach(part RANGE 1 ${SWEEPCLICKS_PARTS})
  if(part EQUAL 1)
    set(test tst_sweepclicks)
  else()
    set(test tst_sweepclicks_${part})
    add_test(NAME ${test} COMMAND tst_sweepclicks clicks)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${sweepclicks_timeout}
    ENVIRONMENT "${sweepclicks_environment};TALLOWDESK_SWEEP_PART=${part}/${SWEEPCLICKS_PARTS}")
endforeach()
