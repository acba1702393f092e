tallowdesk_test(tst_canvas tst_canvas.cpp)
target_compile_definitions(tst_canvas PRIVATE CANVAS_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/canvas")
