tallowdesk_test(tst_standin tst_standin.cpp)
tallowdesk_test(tst_testkit tst_testkit.cpp)
tallowdesk_test(tst_installation tst_installation.cpp)
tallowdesk_test(tst_printlib tst_printlib.cpp)

# The form helper is compiled once: every target that needs it links the one copy.
if(CMAKE_GENERATOR MATCHES "Ninja")
  add_test(NAME formbody_compiled_once
           COMMAND sh -c "test \"$(\"$0\" -C \"$1\" -t targets all | grep -c 'formbody\\.cpp\\.o:')\" -eq 1"
                   ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR})
endif()
