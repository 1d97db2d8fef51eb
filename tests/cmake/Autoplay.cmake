# The built-in player (--autoplay): its sources are in the desktop host's
# library, which the game's tests link to test its aiming and screen
# handlers; whole runs of the program check its report and that it replays
# exactly.
set(ZX_AUTOPLAY_DIR ${CMAKE_CURRENT_BINARY_DIR}/runs/autoplay)

# Three whole rounds from a fresh profile, starting in a round: the report
# line is complete, the rounds were played (each later one started from the
# menu the results lead back to) and no picture, frame or sound was missing.
add_test(NAME game_autoplay_three_rounds
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/three -DROUNDS=3 -DSTART=round
    -DCLOCK=1798000000 -DRUNS=1
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_three_rounds PROPERTIES TIMEOUT 600)

# The whole way round as a player goes it, from the logo: five rounds started
# from the menu with their carrots, props bought now and then, results and
# level-ups passed; the player ends at level 2 or more with the gold adding up.
add_test(NAME game_autoplay_whole_loop
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/loop -DROUNDS=5 -DMIN_LEVEL=2
    -DCLOCK=1798000000 -DRUNS=1
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_whole_loop PROPERTIES TIMEOUT 600)

# The same clock twice, each from a fresh profile: the same shots, score and frames.
add_test(NAME game_autoplay_replays_exactly
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/replay -DROUNDS=2 -DSTART=round
    -DCLOCK=1798000123 -DRUNS=2
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_replays_exactly PROPERTIES TIMEOUT 600)

# The way round from the logo in each language, chosen on the command line:
# every screen of both finds all its pictures, frames and texts, and the
# built-in player, which reads no words, plays exactly the same game.
add_test(NAME game_autoplay_same_in_both_languages
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/languages -DROUNDS=2
    -DCLOCK=1798000000 -DRUNS=2 -DLANGUAGES=zh,en
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_same_in_both_languages PROPERTIES TIMEOUT 600)
