# Makes the Debian package of the build BUILD with CPack into WORK, checks
# its name and fields, installs it with dpkg into a clean root WORK/root
# (with a package database of its own, WORK/dpkg), checks the tree there and
# starts the game from it, then removes the package: nothing may be left.
# VERSION is the game's version; APP_ID and BINDIR as for InstalledGame.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake)
set(root ${WORK}/root)
set(admin ${WORK}/dpkg)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${root} ${admin}/updates ${admin}/info ${admin}/triggers)
file(TOUCH ${admin}/status)

# The sanitized program is 80 MB: stripping it and reading its libraries
# would take most of the time; scripts/package does both for the package a
# player gets, and a fast compression does here.
execute_process(COMMAND cpack -G DEB -B ${WORK}/package -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd
                        -D CPACK_STRIP_FILES=OFF -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF
                WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}\n${err}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK}/package/zorpix_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${WORK}/package/*.deb)
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

set(fields
  Package "^zorpix$"
  Version "^${VERSION}$"
  Architecture "^${arch}$"
  Section "^games$"
  Depends "fonts-wqy-microhei"
  Maintainer ".+ <.+@.+>"
  Description "^casual bubble shooter with a panda\n .+")
while(fields)
  list(POP_FRONT fields field pattern)
  execute_process(COMMAND dpkg-deb --field ${deb} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${field}: \"${value}\" does not match \"${pattern}\"")
  endif()
endwhile()

set(dpkg dpkg --instdir=${root} --admindir=${admin} --force-not-root --force-bad-path
         --force-depends --log=/dev/null)
execute_process(COMMAND ${dpkg} --install ${deb}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg --install failed (${status}):\n${out}\n${err}")
endif()
zx_check_installed_tree(${root} ${BINDIR} ${APP_ID} ${BUILD})
zx_run_installed_game(${root} ${BINDIR} ${APP_ID} ${WORK} "${installed_files}"
  "start|--headless|--seconds|2")

execute_process(COMMAND ${dpkg} --purge zorpix
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(GLOB_RECURSE left LIST_DIRECTORIES false ${root}/*)
if(NOT status EQUAL 0 OR left)
  message(FATAL_ERROR "dpkg --purge (${status}) left ${left}:\n${out}\n${err}")
endif()
