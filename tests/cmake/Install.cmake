# The game as a player's machine holds it: installed under a temporary
# DESTDIR, checked by the desktop's validators, and started from there by
# its desktop entry's command (tests/cmake/scripts/InstalledGame.cmake).
find_program(ZX_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(ZX_APPSTREAMCLI appstreamcli)
add_test(NAME install_runs_from_its_prefix
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/install
          -DAPP_ID=${ZX_APP_ID} -DBINDIR=${CMAKE_INSTALL_BINDIR}
          -DDESKTOP_FILE_VALIDATE=${ZX_DESKTOP_FILE_VALIDATE} -DAPPSTREAMCLI=${ZX_APPSTREAMCLI}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/InstalledGame.cmake)
set_tests_properties(install_runs_from_its_prefix PROPERTIES TIMEOUT 120)

# The Debian package CPack makes of the same install rules: its name and
# fields, and the game installed from it with dpkg into a clean root
# (tests/cmake/scripts/PackagedGame.cmake).
add_test(NAME package_installs_into_a_clean_root
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/package
          -DAPP_ID=${ZX_APP_ID} -DBINDIR=${CMAKE_INSTALL_BINDIR} -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/PackagedGame.cmake)
set_tests_properties(package_installs_into_a_clean_root PROPERTIES TIMEOUT 180)
