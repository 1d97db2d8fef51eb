# Checks shared by the install and package tests: the tree a player's
# machine holds under `root` (prefix /usr), and runs of the game from it.

# Every file in its place and nothing else, icons of the size their folder
# says, no build path in the program. Sets installed_files in the caller.
function(zx_check_installed_tree root bindir app_id build)
  set(prefix ${root}/usr)
  set(BINDIR ${bindir})
  set(APP_ID ${app_id})
  set(BUILD ${build})
  # Every file in one of the folders a Linux desktop looks in.
  set(icon_sizes 16 22 24 32 48 64 128 256 512)
  set(expected
    ${BINDIR}/zorpix
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man6/zorpix.6.gz
    share/doc/zorpix/copyright
    share/doc/zorpix/changelog.gz
    share/zorpix/logo_mm.jpg
    share/zorpix/lang/zh/describle.xml
    share/zorpix/lang/en/describle.xml
    share/zorpix/zorpix.sample.json)
  foreach(size ${icon_sizes})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
  foreach(file ${expected})
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "not installed: /usr/${file}")
    endif()
  endforeach()
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  foreach(file ${installed})
    if(NOT file MATCHES "^usr/(${BINDIR}/zorpix$|share/(zorpix|applications|metainfo|icons/hicolor|man/man6|doc/zorpix)/)")
      message(FATAL_ERROR "installed where it does not belong: /${file}")
    endif()
  endforeach()

  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  foreach(size ${icon_sizes})
    set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
      message(FATAL_ERROR "the ${size}x${size} icon is ${width}x${height}")
    endif()
  endforeach()

  # The installed program finds its pack from where it is, never from here.
  file(STRINGS ${prefix}/${BINDIR}/zorpix texts REGEX "/assets")
  foreach(text IN LISTS texts)
    string(FIND "${text}" "${BUILD}/assets" at)
    if(at GREATER -1)
      message(FATAL_ERROR "the installed program names the build's pack: ${text}")
    endif()
  endforeach()

  set(installed_files ${installed} PARENT_SCOPE)
endfunction()

# Starts the desktop entry's command by name, from PATH, in `work`/elsewhere
# with a fresh home under `work`: each further argument is a run
# ("name|option|..."), which must end well with 0 missing resources; a run
# named "round" is one round of the built-in player on --data-dir
# `work`/player and is read from its report. Afterwards nothing is in `root`
# but the `installed` files, and nothing is in the fresh home.
function(zx_run_installed_game root bindir app_id work installed)
  set(prefix ${root}/usr)
  set(BINDIR ${bindir})
  set(APP_ID ${app_id})
  set(WORK ${work})
  set(desktop ${prefix}/share/applications/${APP_ID}.desktop)
  file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/home ${WORK}/xdg ${WORK}/tmp)
  # The command a desktop menu runs, found on PATH as the menu finds it.
  file(STRINGS ${desktop} exec_line REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=" "" exec "${exec_line}")
  separate_arguments(exec UNIX_COMMAND "${exec}")
  set(environment PATH=${prefix}/${BINDIR}:$ENV{PATH} HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg
                  TMPDIR=${WORK}/tmp)
  foreach(run IN LISTS ARGN)
    string(REPLACE "|" ";" args "${run}")
    list(POP_FRONT args name)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${exec} ${args}
                    WORKING_DIRECTORY ${WORK}/elsewhere
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: the installed game ended with ${status}\n${out}\n${err}")
    endif()
    if(NOT name STREQUAL "round" AND NOT "${out}${err}" MATCHES "missing resources: 0\n")
      message(FATAL_ERROR "${name}: resources missing or no count:\n${out}\n${err}")
    endif()
    if(name STREQUAL "round")
      string(JSON rounds GET "${out}" rounds)
      string(JSON missing GET "${out}" missing_resources)
      if(NOT rounds EQUAL 1 OR NOT missing EQUAL 0)
        message(FATAL_ERROR "${name}: ${rounds} rounds, ${missing} resources missing:\n${out}")
      endif()
      if(NOT EXISTS ${WORK}/player/settings.db)
        message(FATAL_ERROR "${name}: the player's progress is not in --data-dir ${WORK}/player")
      endif()
    endif()
    message(STATUS "${name}: ${out}")
  endforeach()

  file(GLOB_RECURSE after LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  list(REMOVE_ITEM after ${installed})
  if(after)
    message(FATAL_ERROR "the game wrote into its prefix: ${after}")
  endif()
  foreach(dir ${WORK}/elsewhere ${WORK}/home ${WORK}/xdg ${WORK}/tmp)
    file(GLOB_RECURSE written LIST_DIRECTORIES true ${dir}/*)
    if(written)
      message(FATAL_ERROR "a run without --data-dir wrote into ${dir}: ${written}")
    endif()
  endforeach()
endfunction()
