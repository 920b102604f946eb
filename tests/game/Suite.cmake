crowdguard_test_suite(game game LIBS crowdguard_types crowdguard_play CLI11::CLI11)
# Tests of the parts that need the whole main scene use the scenario fixture.
target_compile_definitions(test_game PRIVATE CROWDGUARD_SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenario")
