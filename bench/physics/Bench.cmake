add_executable(bench_physics
  ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrowdLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrowdEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrowdBare.cpp)
target_link_libraries(bench_physics PRIVATE crowdguard_engine_physics)
