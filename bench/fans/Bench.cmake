add_executable(bench_fans fans/bench_fans.cpp)
target_link_libraries(bench_fans PRIVATE crowdguard_types benchmark::benchmark)
target_compile_definitions(bench_fans PRIVATE CROWDGUARD_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
