crowdguard_test_suite(play play LIBS crowdguard_play)
