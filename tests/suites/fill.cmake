tallowdesk_test(tst_fill tst_fill.cpp)
# Not a test: prints the time of filled waybills, one way per process.
add_executable(bench_fill bench_fill.cpp)
target_link_libraries(bench_fill PRIVATE quirefold)
target_include_directories(bench_fill PRIVATE ${PROJECT_SOURCE_DIR}/common)
target_compile_definitions(bench_fill PRIVATE BENCH_DIST_DIR="${PROJECT_SOURCE_DIR}/dist")
set_target_properties(bench_fill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests BUILD_RPATH "${APP_DIR}")
