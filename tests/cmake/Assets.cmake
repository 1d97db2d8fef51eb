# The generated asset pack and its generator.

# Every resource the manifest lists is in the built pack, with its size, and
# every frame is in its sheet. Needs the `assets` target (built by default).
add_test(NAME assets_manifest
  COMMAND assetgen --verify --manifest ${PROJECT_SOURCE_DIR}/assets/manifest.json
          --out ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(assets_manifest PROPERTIES TIMEOUT 60)

# The generator is deterministic, and its check catches a damaged pack.
add_test(NAME assets_verify_catches_faults
  COMMAND ${CMAKE_COMMAND} -DASSETGEN=$<TARGET_FILE:assetgen>
          -DMANIFEST=${PROJECT_SOURCE_DIR}/tests/tools/assetgen/fixture/manifest.json
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/assetgen-faults
          -P ${PROJECT_SOURCE_DIR}/tests/tools/assetgen/VerifyCatchesFaults.cmake)
set_tests_properties(assets_verify_catches_faults PROPERTIES TIMEOUT 120)

# Unit tests of the generator's pieces.
file(GLOB ASSETGEN_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/tools/assetgen/*Test.cpp)
add_executable(assetgen_tests ${ASSETGEN_TEST_SOURCES})
target_link_libraries(assetgen_tests PRIVATE assetgen_core GTest::gtest GTest::gtest_main)
gtest_discover_tests(assetgen_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
