# Installs the build BUILD into WORK/root (DESTDIR, prefix /usr) and checks
# the game as a player's machine holds it: every file in its place and
# nothing else, icons of the size their folder says, no build path in the
# program, the desktop entry and metadata accepted by their validators; then
# starts the desktop entry's command by name from another folder with a
# fresh home: a headless start and one round of the built-in player find the
# whole pack (0 missing resources), and nothing is written into the prefix.
# APP_ID is the desktop name; BINDIR the program's folder under the prefix;
# DESKTOP_FILE_VALIDATE and APPSTREAMCLI the validators.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake)
set(root ${WORK}/root)
set(prefix ${root}/usr)
file(REMOVE_RECURSE ${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}\n${err}")
endif()

zx_check_installed_tree(${root} ${BINDIR} ${APP_ID} ${BUILD})

foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: scripts/setup installs desktop-file-utils and appstream")
  endif()
endforeach()
set(desktop ${prefix}/share/applications/${APP_ID}.desktop)
foreach(check "${DESKTOP_FILE_VALIDATE};${desktop}"
              "${APPSTREAMCLI};validate;--no-net;--pedantic;${prefix}/share/metainfo/${APP_ID}.metainfo.xml"
              "${APPSTREAMCLI};validate-tree;--no-net;${root}")
  execute_process(COMMAND ${check} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${check}: ${status}\n${out}\n${err}")
  endif()
endforeach()

zx_run_installed_game(${root} ${BINDIR} ${APP_ID} ${WORK} "${installed_files}"
  "start|--headless|--seconds|4"
  "round|--headless|--start|round|--autoplay|1|--clock|1798000000|--data-dir|${WORK}/player")
