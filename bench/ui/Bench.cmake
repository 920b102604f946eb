add_executable(bench_ui ui/bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE crowdguard_engine_ui benchmark::benchmark)
