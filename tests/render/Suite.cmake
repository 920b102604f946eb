# The whole engine: the frame-order test makes every service.
crowdguard_test_suite(render render LIBS crowdguard_engine PkgConfig::SDL2 ${CMAKE_DL_LIBS})
