add_executable(bench_content ${CMAKE_CURRENT_LIST_DIR}/bench_content.cpp ${PROJECT_SOURCE_DIR}/tests/content/ContentTestTypes.cpp)
target_link_libraries(bench_content PRIVATE crowdguard_engine_scene crowdguard_engine_assets benchmark::benchmark fmt::fmt)
