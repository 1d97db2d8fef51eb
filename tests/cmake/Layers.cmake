# The engine never includes the game, and every layer includes only itself
# and the layers its library links (the table of the top-level CMakeLists.txt).
add_test(NAME layers_point_down
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DLAYERS=${PROJECT_BINARY_DIR}/layers.cmake
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/LayerCheck.cmake)
set_tests_properties(layers_point_down PROPERTIES TIMEOUT 60)
