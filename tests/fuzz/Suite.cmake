# The content loader under libFuzzer; only in a clang build with CROWDGUARD_FUZZ=ON
# (tools/fuzz-content.sh makes one).
if(CROWDGUARD_FUZZ)
  add_executable(fuzz_content_loader ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ContentLoaderFuzz.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/content/ContentTestTypes.cpp)
  target_compile_definitions(fuzz_content_loader
                             PRIVATE CROWDGUARD_CONTENT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/content/fixtures")
  target_link_libraries(fuzz_content_loader PRIVATE crowdguard_engine_scene crowdguard_engine_assets)
  target_link_options(fuzz_content_loader PRIVATE -fsanitize=fuzzer)
endif()
