# Whole-program runs of the desktop host's command line and folders.
set(ZX_HOST_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/runs/host)

# Runs without --data-dir by the built-in player and headless leave the
# player's data folder (XDG_DATA_HOME, HOME) untouched and remove the
# temporary profile they played on.
add_test(NAME desktop_runs_leave_the_player_data_alone
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:zorpix> -DWORK=${ZX_HOST_RUN_DIR}/untouched
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/PlayerDataUntouched.cmake)
set_tests_properties(desktop_runs_leave_the_player_data_alone PROPERTIES TIMEOUT 300)

# Mistakes on the command line and folders that cannot serve stop the game
# before its first frame with exit code 2 and one line naming the mistake:
# --assets at an empty folder (with and without --config), a --data-dir
# that is a file, a --seconds below 0.
add_test(NAME desktop_usage_mistakes_stop_the_game
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:zorpix> -DWORK=${ZX_HOST_RUN_DIR}/mistakes
          -DCONFIG=${PROJECT_SOURCE_DIR}/hosts/desktop/zorpix.sample.json
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/UsageMistakes.cmake)
set_tests_properties(desktop_usage_mistakes_stop_the_game PROPERTIES TIMEOUT 60)
