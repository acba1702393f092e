# The run command stops when its stand-in cannot listen.
add_test(NAME run_refuses_a_taken_port
         COMMAND ${PROJECT_SOURCE_DIR}/tests/scripts/run-port-taken $<TARGET_FILE:standin>)
set_tests_properties(run_refuses_a_taken_port PROPERTIES TIMEOUT 120)
