# Writes the fixture pack twice and checks that the two are identical (the
# pack depends on the manifest only, not on thread timing), that a whole pack
# passes --verify, and that --verify fails for each kind of damage a stale or
# broken pack can have. Also checks that manifest mistakes stop the writer.
# Run with -DASSETGEN=<tool> -DMANIFEST=<fixture> -DWORK=<scratch folder>.

function(run expect_ok what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: failed (${rc})\n${out}${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${what}: passed but should have failed\n${out}${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
run(TRUE "write pack" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/a)
run(TRUE "write pack on one thread" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/b --threads 1)
file(GLOB_RECURSE written RELATIVE ${WORK}/a ${WORK}/a/*)
list(LENGTH written count)
if(count LESS 9)
  message(FATAL_ERROR "only ${count} files written")
endif()
foreach(f ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${f} ${WORK}/b/${f} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
run(TRUE "verify a whole pack" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/a --verify)

# Each damage is applied to a fresh copy of the good pack.
macro(damaged name)
  file(REMOVE_RECURSE ${WORK}/bad)
  file(COPY ${WORK}/a/ DESTINATION ${WORK}/bad)
endmacro()

damaged("missing picture")
file(REMOVE ${WORK}/bad/bubbleImage/2.png)
run(FALSE "a missing picture" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("missing language copy")
file(REMOVE ${WORK}/bad/lang/en/btn/ok.png)
run(FALSE "a picture with words missing in one language" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

# A picture that gained words leaves no copy in the common folder, where it
# would hide a missing language copy.
damaged("stale common copy")
file(MAKE_DIRECTORY ${WORK}/bad/btn)
file(COPY_FILE ${WORK}/a/lang/zh/btn/ok.png ${WORK}/bad/btn/ok.png)
run(TRUE "rewrite over a stale copy" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad)
if(EXISTS ${WORK}/bad/btn/ok.png)
  message(FATAL_ERROR "the stale common copy of btn/ok.png was left in the pack")
endif()

damaged("wrong size")
file(COPY_FILE ${WORK}/a/lang/zh/btn/ok.png ${WORK}/bad/bubbleImage/1.png)
run(FALSE "a picture of the wrong size" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("png named jpg")
file(REMOVE ${WORK}/bad/UIImage/gameBg.jpg)
file(READ ${MANIFEST} text)
string(REPLACE "gameBg.jpg" "gameBg.png" text "${text}")
file(WRITE ${WORK}/png-manifest.json "${text}")
run(TRUE "write the png variant" ${ASSETGEN} --manifest ${WORK}/png-manifest.json --out ${WORK}/png)
file(COPY_FILE ${WORK}/png/UIImage/gameBg.png ${WORK}/bad/UIImage/gameBg.jpg)
run(FALSE "a PNG under a .jpg name" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("missing frame")
file(READ ${WORK}/a/bubbleBlast/bubblepic.plist plist)
string(REPLACE "<key>21.png</key>" "<key>21-renamed.png</key>" plist "${plist}")
file(WRITE ${WORK}/bad/bubbleBlast/bubblepic.plist "${plist}")
run(FALSE "a frame missing from its sheet" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("wrong texture size")
file(COPY_FILE ${WORK}/a/UIImage/goldNum.png ${WORK}/bad/bubbleBlast/bubblepic.png)
run(FALSE "a sheet texture that does not match its list" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("overlapping frames")
file(READ ${WORK}/a/bubbleBlast/bubblepic.plist plist)
string(REGEX REPLACE "\\{\\{[0-9]+,[0-9]+\\},\\{60,60\\}\\}" "{{2,2},{60,60}}" plist "${plist}")
file(WRITE ${WORK}/bad/bubbleBlast/bubblepic.plist "${plist}")
run(FALSE "frames that overlap" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("not ogg")
file(COPY_FILE ${WORK}/a/lang/zh/btn/ok.png ${WORK}/bad/effect/android/bubble_gameover.ogg)
run(FALSE "a sound that is not Ogg Vorbis" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

damaged("short music")
file(COPY_FILE ${WORK}/a/effect/android/bubble_gameover.ogg ${WORK}/bad/music/bubble_lobby.ogg)
run(FALSE "a music loop far too short" ${ASSETGEN} --manifest ${MANIFEST} --out ${WORK}/bad --verify)

# Manifest mistakes: an unknown colour fails that picture; an unknown
# placeholder or a broken mapping fails the whole manifest.
foreach(mistake "\"colour\": \"{t.colour}\"|\"colour\": \"bubbel1\""
                "bubbleImage/{t.n}.png|bubbleImage/{t.m}.png"
                "effect/android/bubble_gameover.ogg|effect/bubble_gameover.ogg")
  string(REPLACE "|" ";" pair "${mistake}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" broken "${text}")
  file(WRITE ${WORK}/broken-manifest.json "${broken}")
  run(FALSE "manifest with ${to}" ${ASSETGEN} --manifest ${WORK}/broken-manifest.json --out ${WORK}/broken)
endforeach()

file(REMOVE_RECURSE ${WORK})
