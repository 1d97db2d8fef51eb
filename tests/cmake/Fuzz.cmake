# Fuzz targets for every parser of outside data, one per tests/fuzz/*Fuzz.cpp
# (the target's name is the file's without "Fuzz"). Each replays its corpus
# in the suite every run: the committed inputs of tests/fuzz/corpus/<name>
# (seeds and the inputs of faults found so far) and the matching files of
# the generated pack, through one plain driver (no libFuzzer, any compiler).
# With ZX_FUZZ (clang; scripts/fuzz) each is also a libFuzzer program
# fuzz_<name>, and `fuzz_all` builds them all.
#
# The switch page (GameGroup::findSwitchValue) has its target too:
# tests/fuzz/SwitchPageFuzz.cpp, its inputs in
# tests/fuzz/corpus/SwitchPage.

file(GLOB zx_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
set(zx_fuzz_corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus)
# Seeds beyond the committed ones: `--ext` limits a folder to some files.
set(zx_fuzz_seeds_Picture --ext png,jpg ${CMAKE_BINARY_DIR}/assets)
set(zx_fuzz_seeds_FrameSheet --ext plist ${CMAKE_BINARY_DIR}/assets)
set(zx_fuzz_seeds_DisplayTexts --ext xml ${CMAKE_BINARY_DIR}/assets)
set(zx_fuzz_seeds_HostConfig ${PROJECT_SOURCE_DIR}/hosts/desktop/zorpix.sample.json
                             ${PROJECT_SOURCE_DIR}/tests/game/platform/jvm/host-config.json)

set(zx_fuzz_table "")
set(zx_fuzz_objects "")
set(ZX_FUZZ_NAMES "")
foreach(source ${zx_fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" name ${name})
  list(APPEND ZX_FUZZ_NAMES ${name})
  string(APPEND zx_fuzz_table "ZX_TARGET(${name})\n")
  # For the replay driver, under a name of its own.
  add_library(fuzz_replay_${name} OBJECT ${source})
  target_compile_definitions(fuzz_replay_${name} PRIVATE ZX_FUZZ_ENTRY=zxFuzz${name})
  target_include_directories(fuzz_replay_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_replay_${name} PRIVATE game)
  list(APPEND zx_fuzz_objects $<TARGET_OBJECTS:fuzz_replay_${name}>)
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_targets.inc CONTENT "${zx_fuzz_table}")

add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp ${zx_fuzz_objects})
target_include_directories(fuzz_replay PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
target_link_libraries(fuzz_replay PRIVATE game)
add_dependencies(fuzz_replay assets)
foreach(name ${ZX_FUZZ_NAMES})
  add_test(NAME fuzz_replay_${name}
    COMMAND fuzz_replay ${name} ${zx_fuzz_corpus}/${name} ${zx_fuzz_seeds_${name}})
  set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endforeach()

if(ZX_FUZZ)
  add_custom_target(fuzz_all)
  foreach(source ${zx_fuzz_sources})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${source})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(fuzz_${name} PRIVATE game)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${name})
  endforeach()
endif()
