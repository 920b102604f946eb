add_executable(bench_toolkit toolkit/bench_toolkit.cpp)
target_link_libraries(bench_toolkit PRIVATE crowdguard_game benchmark::benchmark)
