# Every level of the build list at three frame rates: the bot wins, no input loses.
crowdguard_test_suite(levels levels LIBS crowdguard_play)
# The checked-in level scenes are what the level files give.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME levels.GeneratedScenesAreUpToDate COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make-levels.py --check)
  set_tests_properties(levels.GeneratedScenesAreUpToDate PROPERTIES LABELS levels)
endif()
