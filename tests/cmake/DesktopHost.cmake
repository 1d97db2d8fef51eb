# The desktop host's configuration and bridge are tested with the game's tests
# (tests/game/platform); their sources otherwise build only into the zorpix
# executable, whose main() the tests cannot link.
if(TARGET game_tests)
  target_sources(game_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/hosts/desktop/DesktopHostConfig.cpp
    ${PROJECT_SOURCE_DIR}/hosts/desktop/DesktopHostBridge.cpp)
endif()
