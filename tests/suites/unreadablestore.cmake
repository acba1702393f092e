# A user database that cannot be read (read-only folder, full disk, damaged
# header), told wherever templates or remembered accounts are read.
tallowdesk_test(tst_unreadablestore tst_unreadablestore.cpp)
