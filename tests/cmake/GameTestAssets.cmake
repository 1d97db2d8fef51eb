# Game tests write fixture pictures and frame sheets with the shared TempAssets helper.
if(TARGET game_tests)
  get_target_property(zx_game_test_sources game_tests SOURCES)
  set(zx_temp_assets ${CMAKE_CURRENT_SOURCE_DIR}/support/TempAssets.cpp)
  if(NOT zx_temp_assets IN_LIST zx_game_test_sources)
    target_sources(game_tests PRIVATE ${zx_temp_assets})
  endif()
endif()
