# The SDL backend tests feed the window real SDL events (mouse, fingers,
# keys, focus) through SDL's own queue.
target_link_libraries(engine_tests PRIVATE SDL2::SDL2)
