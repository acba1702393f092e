# The freight-rate page: the rate tree, the rate editor with its weight and
# price edits, saving and reading back; the tree's build and expansion
# benchmarks on the installed region table.
tallowdesk_test(tst_freightrates tst_freightrates.cpp)
tallowdesk_bench(tst_freightrates treeBenchmark benchOpenEveryRegion)
