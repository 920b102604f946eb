add_executable(bench_play play/bench_play.cpp play/PlaySession.cpp)
target_link_libraries(bench_play PRIVATE crowdguard_types bench_allocation_counter)
target_include_directories(bench_play PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_play PRIVATE CROWDGUARD_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
