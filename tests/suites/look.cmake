# Readability across pages: the fonts the forms name, captions that fit their
# controls, window titles.
tallowdesk_test(tst_look tst_look.cpp)
