# Runs the game for half a second headless, saves the frame, and checks it:
# white at the corners and edges, the logo (not white) in the middle.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${GAME} --headless --seconds 0.5 --screenshot ${OUT} --data-dir ${DATA}
                RESULT_VARIABLE run)
if(NOT run EQUAL 0)
  message(FATAL_ERROR "the game failed: ${run}")
endif()
execute_process(COMMAND ${CHECK} ${OUT}
                  white 0 0 640 240  white 0 720 640 960
                  white 0 240 60 720  white 580 240 640 720
                  ink 220 380 420 580
                RESULT_VARIABLE check)
if(NOT check EQUAL 0)
  message(FATAL_ERROR "the logo frame is not what a player should see")
endif()
