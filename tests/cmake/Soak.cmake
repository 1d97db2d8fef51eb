# The kill loop of scripts/soak, short: the built-in player killed with
# SIGKILL at a few random moments on one data folder, the profile whole after
# each kill and the store never in need of repair. `scripts/soak kills` runs
# a hundred, `scripts/soak rounds` the long run with its memory figures.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_soak_kills_short
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/soak kills --kills 4
          --most-seconds 2 --game $<TARGET_FILE:zorpix>)
set_tests_properties(game_soak_kills_short PROPERTIES TIMEOUT 300)
