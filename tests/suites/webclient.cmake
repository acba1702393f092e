# A security library of our own for the loader's tests.
add_library(HchSafe SHARED fakes/hchsafe.c)
set_target_properties(HchSafe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fakelib
                                         C_VISIBILITY_PRESET hidden)

tallowdesk_test(tst_webclient tst_webclient.cpp)
target_compile_definitions(tst_webclient PRIVATE FAKE_SECURITY_DIR="${CMAKE_BINARY_DIR}/tests/fakelib")
add_dependencies(tst_webclient HchSafe)
tallowdesk_test(tst_messagebox tst_messagebox.cpp)
