tallowdesk_test(tst_rewards tst_rewards.cpp)
# The suite builds the page forms on empty widgets.
set_property(TARGET tst_rewards PROPERTY AUTOUIC_SEARCH_PATHS
  ${PROJECT_SOURCE_DIR}/Tallowdesk/HomePage
  ${PROJECT_SOURCE_DIR}/Tallowdesk/baseSet
  ${PROJECT_SOURCE_DIR}/Tallowdesk/baseSet/withdrawal)
tallowdesk_test(tst_homepage tst_homepage.cpp)
tallowdesk_test(tst_withdrawal tst_withdrawal.cpp)
