# Whole-program runs of the desktop game on the logic-only backend.
add_executable(screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/tools/ScreenshotCheck.cpp)
target_link_libraries(screenshot_check PRIVATE engine_services)

set(ZX_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/runs)

# The first frame a player sees: the logo centred on white.
add_test(NAME game_logo_screenshot
  COMMAND ${CMAKE_COMMAND}
    -DGAME=$<TARGET_FILE:zorpix> -DCHECK=$<TARGET_FILE:screenshot_check>
    -DDATA=${ZX_RUN_DIR}/logo -DOUT=${ZX_RUN_DIR}/logo.png
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/LogoScreenshot.cmake)

# Logo, splash and into the round: no picture, sheet frame or sound is missing.
add_test(NAME game_start_requests_no_missing_resource
  COMMAND $<TARGET_FILE:zorpix> --headless --seconds 8 --clock 1798000000
          --data-dir ${ZX_RUN_DIR}/start)
set_tests_properties(game_start_requests_no_missing_resource PROPERTIES
  PASS_REGULAR_EXPRESSION "missing resources: 0\n" TIMEOUT 120)
add_test(NAME game_round_requests_no_missing_resource
  COMMAND $<TARGET_FILE:zorpix> --headless --start round --seconds 60 --clock 1798000000
          --data-dir ${ZX_RUN_DIR}/round)
set_tests_properties(game_round_requests_no_missing_resource PROPERTIES
  PASS_REGULAR_EXPRESSION "missing resources: 0\n" TIMEOUT 120)
