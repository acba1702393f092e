tallowdesk_test(tst_standin tst_standin.cpp)
tallowdesk_test(tst_testkit tst_testkit.cpp)
tallowdesk_bench(tst_testkit benchFailingWait)
tallowdesk_test(tst_installation tst_installation.cpp)
tallowdesk_test(tst_printlib tst_printlib.cpp)

# The form helper is compiled once: every target that needs it links the one copy.
if(CMAKE_GENERATOR MATCHES "Ninja")
  add_test(NAME formbody_compiled_once
           COMMAND sh -c "test \"$(\"$0\" -C \"$1\" -t targets all | grep -c 'formbody\\.cpp\\.o:')\" -eq 1"
                   ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR})
endif()

# Its child program that is ended while it replaces a file.
add_executable(replacecut replacecut.cpp support/lockrefusal.cpp ${PROJECT_SOURCE_DIR}/common/public/config/roaming.cpp)
target_include_directories(replacecut PRIVATE ${PROJECT_SOURCE_DIR}/common support)
target_link_libraries(replacecut PRIVATE Qt5::Gui)
set_target_properties(replacecut PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(tst_installation replacecut)
