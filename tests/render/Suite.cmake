crowdguard_test_suite(render render LIBS crowdguard_engine_render PkgConfig::SDL2 ${CMAKE_DL_LIBS})
