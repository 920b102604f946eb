# Counts a process's allocations: linked into the benchmarks that check for none.
add_library(bench_allocation_counter OBJECT ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_include_directories(bench_allocation_counter PUBLIC ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(bench_allocation_counter PUBLIC crowdguard_engine_physics)
