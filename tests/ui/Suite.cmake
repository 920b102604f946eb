crowdguard_test_suite(ui ui LIBS crowdguard_engine_ui)
