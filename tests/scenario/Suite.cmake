crowdguard_test_suite(scenario scenario LIBS crowdguard_types)
target_compile_definitions(test_scenario PRIVATE CROWDGUARD_SCENARIO_DIR="${CMAKE_CURRENT_LIST_DIR}")
