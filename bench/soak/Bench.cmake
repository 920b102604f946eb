add_executable(crowdguard_soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp ${PROJECT_SOURCE_DIR}/tests/support/EngineTest.cpp)
target_include_directories(crowdguard_soak PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(crowdguard_soak PRIVATE crowdguard_types crowdguard_play CLI11::CLI11 fmt::fmt GTest::gtest)
target_compile_definitions(crowdguard_soak PRIVATE CROWDGUARD_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
