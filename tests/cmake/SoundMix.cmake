# The offline mix test decodes the pack's Ogg Vorbis files with libvorbisfile.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE PkgConfig::VORBISFILE)
endif()
