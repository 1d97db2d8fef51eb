# Runs the built-in player for ROUNDS rounds at the fixed clock CLOCK, RUNS
# times, each from a fresh profile under DATA, and checks the one line it
# prints: every key there, the rounds all played, no resource missing; with
# two runs, that both played exactly the same game.
set(keys rounds shots score gold frames game_seconds wall_seconds frames_per_wall_second
         missing_resources)
set(replayed shots score gold frames rounds game_seconds)

foreach(run RANGE 1 ${RUNS})
  set(data ${DATA}/run${run})
  file(REMOVE_RECURSE ${data})
  execute_process(
    COMMAND ${GAME} --headless --start round --autoplay ${ROUNDS} --clock ${CLOCK} --data-dir ${data}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run}: the game ended with ${status}\n${err}")
  endif()
  string(STRIP "${out}" line)
  if(line MATCHES "\n")
    message(FATAL_ERROR "run ${run}: more than one line on standard output:\n${out}")
  endif()
  foreach(key ${keys})
    string(JSON value ERROR_VARIABLE problem GET "${line}" ${key})
    if(problem)
      message(FATAL_ERROR "run ${run}: no \"${key}\" in the report: ${problem}\n${line}")
    endif()
    set(${key}_${run} ${value})
  endforeach()
  message(STATUS "run ${run}: ${line}")

  if(NOT rounds_${run} EQUAL ROUNDS)
    message(FATAL_ERROR "run ${run}: ${rounds_${run}} rounds played, ${ROUNDS} asked for")
  endif()
  if(NOT missing_resources_${run} EQUAL 0)
    message(FATAL_ERROR "run ${run}: ${missing_resources_${run}} resources missing\n${err}")
  endif()
  if(NOT shots_${run} GREATER 0 OR NOT frames_${run} GREATER 0 OR score_${run} LESS 0
     OR gold_${run} LESS 0)
    message(FATAL_ERROR "run ${run}: implausible figures: ${line}")
  endif()
  # Every round began with a ready-go of almost two seconds: at least that
  # much game time per round.
  math(EXPR least "${ROUNDS} * 2 * 60")
  if(frames_${run} LESS least)
    message(FATAL_ERROR "run ${run}: ${frames_${run}} frames cannot hold ${ROUNDS} rounds")
  endif()
endforeach()

if(RUNS GREATER 1)
  foreach(key ${replayed})
    if(NOT "${${key}_1}" STREQUAL "${${key}_2}")
      message(FATAL_ERROR "the same clock played another game: ${key} ${${key}_1} then ${${key}_2}")
    endif()
  endforeach()
endif()
