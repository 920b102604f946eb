crowdguard_test_suite(actors game LIBS crowdguard_types)
target_compile_definitions(test_actors PRIVATE CROWDGUARD_SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenario")
