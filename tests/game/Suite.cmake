crowdguard_test_suite(game game LIBS crowdguard_game)
