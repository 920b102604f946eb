crowdguard_test_suite(toolkit toolkit LIBS crowdguard_game)
# The network probe is tested against the services suite's loopback server.
if(TARGET test_toolkit)
  target_sources(test_toolkit PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/services/LoopbackHttpServer.cpp)
endif()
