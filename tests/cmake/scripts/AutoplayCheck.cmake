# Runs the built-in player for ROUNDS rounds at the fixed clock CLOCK, RUNS
# times, each from a fresh profile under DATA, and checks the one line it
# prints: every key there, the rounds all played, no resource missing, and
# the stored gold adding up (the first launch's 2500, plus the gold the rounds
# showed and 500 per level gained, less what the player paid); with two runs,
# that both played exactly the same game. START (optional) is the --start
# screen; without it the game opens as a player sees it. MIN_LEVEL (optional)
# is the least level the run must end with. LANGUAGES (optional) are the
# --lang of each run, comma-separated ("zh,en"): each run must name its
# language in one line of its log and show no text missing from it.
set(keys rounds shots score gold frames game_seconds wall_seconds frames_per_wall_second
         missing_resources carrots_spent props_bought gold_spent level experience rubies
         stored_gold pets_owned)
set(replayed shots score gold frames rounds game_seconds carrots_spent props_bought stored_gold
             level experience pets_owned)
set(start_option "")
if(START)
  set(start_option --start ${START})
endif()
string(REPLACE "," ";" languages "${LANGUAGES}")

foreach(run RANGE 1 ${RUNS})
  set(data ${DATA}/run${run})
  set(language_option "")
  set(LANGUAGE "")
  if(languages)
    math(EXPR index "${run} - 1")
    list(GET languages ${index} LANGUAGE)
    set(language_option --lang ${LANGUAGE})
  endif()
  file(REMOVE_RECURSE ${data})
  execute_process(
    COMMAND ${GAME} --headless ${start_option} ${language_option} --autoplay ${ROUNDS} --clock ${CLOCK} --data-dir ${data}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run}: the game ended with ${status}\n${err}")
  endif()
  string(STRIP "${out}" line)
  if(line MATCHES "\n")
    message(FATAL_ERROR "run ${run}: more than one line on standard output:\n${out}")
  endif()
  if(LANGUAGE)
    string(REGEX MATCHALL "zorpix: language [a-z]+ \\([^)]*\\)" said "${err}")
    list(LENGTH said times)
    if(NOT times EQUAL 1 OR NOT said STREQUAL "zorpix: language ${LANGUAGE} (--lang)")
      message(FATAL_ERROR "run ${run}: the log names the language ${times} times: ${said}")
    endif()
    string(REGEX MATCH "[^\n]*has no text in[^\n]*" fallback "${err}")
    if(fallback)
      message(FATAL_ERROR "run ${run}: a text is missing from its language: ${fallback}")
    endif()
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
  # Every round was started from the menu, with its carrot; a run that
  # starts in a round reaches the menu only after the first.
  set(starts ${ROUNDS})
  if(START STREQUAL "round")
    math(EXPR starts "${ROUNDS} - 1")
  endif()
  if(NOT carrots_spent_${run} EQUAL starts)
    message(FATAL_ERROR "run ${run}: ${carrots_spent_${run}} round starts, ${starts} expected")
  endif()
  math(EXPR expected_gold
       "2500 + ${gold_${run}} + 500 * (${level_${run}} - 1) - ${gold_spent_${run}}")
  if(NOT stored_gold_${run} EQUAL expected_gold)
    message(FATAL_ERROR "run ${run}: ${stored_gold_${run}} gold stored, ${expected_gold} earned "
                        "less spent: ${line}")
  endif()
  if(MIN_LEVEL AND level_${run} LESS MIN_LEVEL)
    message(FATAL_ERROR "run ${run}: level ${level_${run}} at the end, at least ${MIN_LEVEL} "
                        "expected")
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
