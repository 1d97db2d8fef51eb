# The built-in player (--autoplay): its sources build into the zorpix
# executable; the game's tests test its aiming and screen handlers, and whole
# runs of the program check its report and that it replays exactly.
if(TARGET game_tests)
  file(GLOB AUTOPLAY_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/hosts/desktop/AutoPlay*.cpp
    ${PROJECT_SOURCE_DIR}/hosts/desktop/AimPlanner.cpp
    ${PROJECT_SOURCE_DIR}/hosts/desktop/ScreenHandlers.cpp)
  target_sources(game_tests PRIVATE ${AUTOPLAY_SOURCES})
endif()

set(ZX_AUTOPLAY_DIR ${CMAKE_CURRENT_BINARY_DIR}/runs/autoplay)

# Three whole rounds from a fresh profile: the report line is complete, the
# rounds were played and no picture, frame or sound was missing.
add_test(NAME game_autoplay_three_rounds
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/three -DROUNDS=3
    -DCLOCK=1798000000 -DRUNS=1
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_three_rounds PROPERTIES TIMEOUT 600)

# The same clock twice, each from a fresh profile: the same shots, score and frames.
add_test(NAME game_autoplay_replays_exactly
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DDATA=${ZX_AUTOPLAY_DIR}/replay -DROUNDS=2
    -DCLOCK=1798000123 -DRUNS=2
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/AutoplayCheck.cmake)
set_tests_properties(game_autoplay_replays_exactly PROPERTIES TIMEOUT 600)
