# Runs GAME without --data-dir, with XDG_DATA_HOME, HOME and TMPDIR in fresh
# folders under WORK: the built-in player for a few seconds of a round, then
# a plain headless run. Neither may write into the player's data folders,
# and neither may leave its temporary profile behind.
file(REMOVE_RECURSE ${WORK})
set(xdg ${WORK}/xdg)
set(home ${WORK}/home)
set(tmp ${WORK}/tmp)
file(MAKE_DIRECTORY ${xdg} ${home} ${tmp})

# One run a line, its arguments split by "|".
set(runs
  "--headless|--start|round|--autoplay|2|--seconds|6|--clock|1798000000"
  "--headless|--seconds|1")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" args "${run}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} HOME=${home} TMPDIR=${tmp}
            ${GAME} ${args}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: the game ended with ${status}\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "fresh profile in ${tmp}/zorpix-")
    message(FATAL_ERROR "${run}: no word of the temporary profile under ${tmp}:\n${err}")
  endif()
  foreach(dir ${xdg} ${home} ${tmp})
    file(GLOB_RECURSE written LIST_DIRECTORIES true ${dir}/*)
    if(written)
      message(FATAL_ERROR "${run}: wrote into ${dir}: ${written}")
    endif()
  endforeach()
endforeach()
