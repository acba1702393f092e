# The local print service against headless Chromium: pages of other origins
# and the web service's own page, served here, loaded by the real browser.
tallowdesk_test(tst_printbrowser tst_printbrowser.cpp)
target_compile_definitions(tst_printbrowser PRIVATE TESTKIT_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
