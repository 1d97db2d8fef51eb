# The SDL audio tests write short Ogg Vorbis files like the ones the game ships.
target_link_libraries(engine_tests PRIVATE PkgConfig::VORBISENC)
