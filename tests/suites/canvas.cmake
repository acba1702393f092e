tallowdesk_test(tst_canvas tst_canvas.cpp)
tallowdesk_bench(tst_canvas benchCode128Picture benchQrPicture benchReadSampleTemplate benchPictureRoads)
# The palette's drag runs the platform's drag loop, which the offscreen
# platform does not have: that case runs on a virtual X server (looked for
# from display 120 up, away from the other suites' servers starting together).
set(CANVAS_DRAG_ENVIRONMENT ${TEST_ENVIRONMENT})
list(TRANSFORM CANVAS_DRAG_ENVIRONMENT REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
list(APPEND CANVAS_DRAG_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
add_test(NAME tst_canvas_drag
         COMMAND xvfb-run -a -n 120 -s "-screen 0 1280x1024x24" $<TARGET_FILE:tst_canvas> paletteFreedDuringItsDrag)
set_tests_properties(tst_canvas_drag PROPERTIES ENVIRONMENT "${CANVAS_DRAG_ENVIRONMENT}" TIMEOUT 120)
