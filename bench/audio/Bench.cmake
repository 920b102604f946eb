add_executable(bench_audio audio/bench_audio.cpp)
target_link_libraries(bench_audio PRIVATE crowdguard_game benchmark::benchmark)
