tallowdesk_test(tst_canvas tst_canvas.cpp)
