add_executable(bench_play play/bench_play.cpp play/PlaySession.cpp play/AllocationCounter.cpp)
target_link_libraries(bench_play PRIVATE crowdguard_types)
target_compile_definitions(bench_play PRIVATE CROWDGUARD_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
