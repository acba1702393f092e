# Each checkout prints to a CUPS PDF queue of its own.
add_test(NAME pdf_queue_per_checkout
         COMMAND ${PROJECT_SOURCE_DIR}/tests/scripts/pdf-queues ${CMAKE_BINARY_DIR})
set_tests_properties(pdf_queue_per_checkout PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
