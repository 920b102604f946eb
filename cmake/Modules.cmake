# Each engine module (engine/<name>) is its own static library, so a module
# builds and tests on its own; crowdguard_engine links them all.
function(crowdguard_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(target crowdguard_engine_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY CROWDGUARD_ENGINE_MODULES ${target})
endfunction()

# One GoogleTest executable per test folder, labelled for CTest.
function(crowdguard_test_suite dir label)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" exe "test_${dir}")
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${T_LIBS} crowdguard_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe}
    PROPERTIES LABELS ${label}
    # One variable only: a list here would be split by gtest_discover_tests.
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
