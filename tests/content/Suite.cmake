crowdguard_test_suite(content content LIBS crowdguard_engine_scene crowdguard_engine_assets)
target_compile_definitions(test_content PRIVATE CROWDGUARD_CONTENT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/content/fixtures")

# The project's own content must always check clean; a broken folder must be reported.
add_test(NAME content_validator_project COMMAND crowdguard-content check ${PROJECT_SOURCE_DIR}/content)
add_test(NAME content_validator_reports COMMAND crowdguard-content check
         ${CMAKE_CURRENT_SOURCE_DIR}/content/fixtures/validator)
set_tests_properties(content_validator_project content_validator_reports PROPERTIES LABELS content)
set_tests_properties(content_validator_reports PROPERTIES WILL_FAIL TRUE)
