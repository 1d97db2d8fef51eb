# Checks of the game's pack: its manifest (assetgen_tests), and its sounds
# mixed offline (game_tests, which decodes them with libvorbisfile).
if(TARGET assetgen_tests)
  target_compile_definitions(assetgen_tests PRIVATE ZX_MANIFEST="${PROJECT_SOURCE_DIR}/assets/manifest.json")
endif()
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE PkgConfig::VORBISFILE)
endif()
