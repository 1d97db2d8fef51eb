# The native entry points of libzorpix.so, checked from a real Java VM: a Java
# program loads the library as the phone's host does and calls every entry
# (tests/game/platform/jvm). A small probe library, linked against
# libzorpix.so so that it shares the library's engine and singletons, lets the
# program start an engine on its main thread and see what reached the game.
# The probe needs the library's symbols exported (the default visibility); if
# libzorpix.so is ever built with hidden visibility, the probe's link fails
# here first (--no-undefined).
#
# Sanitizers: with ZX_SANITIZE the library carries ASan and UBSan, whose
# runtimes must be loaded before everything else in the process; the JVM is
# not built with them, so the test preloads them (LD_PRELOAD) and tells ASan
# to let the VM keep SIGSEGV for itself and not to count its allocations as
# leaks.

if(NOT ZX_JNI)
  return()
endif()

get_filename_component(zx_jdk_home "${JAVA_INCLUDE_PATH}" DIRECTORY)
find_program(ZX_JAVAC javac HINTS "${zx_jdk_home}/bin" NO_DEFAULT_PATH)
if(NOT ZX_JAVAC)
  find_program(ZX_JAVAC javac)
endif()
find_program(ZX_JAVA java HINTS "${zx_jdk_home}/bin" NO_DEFAULT_PATH)
if(NOT ZX_JAVA)
  find_program(ZX_JAVA java)
endif()
if(NOT ZX_JAVAC OR NOT ZX_JAVA)
  message(FATAL_ERROR "ZX_JNI is on, but there is no javac or java for native_entry_points: "
                      "install a JDK (scripts/setup does) or configure with -DZX_JNI=OFF")
endif()

set(zx_native_dir ${CMAKE_CURRENT_SOURCE_DIR}/game/platform/jvm)
set(zx_native_package ${zx_native_dir}/com/quenlade/zorpix)
set(zx_native_java
  ${zx_native_package}/ZorpixActivity.java
  ${zx_native_package}/NativeTestProbe.java
  ${zx_native_package}/NativeEntryPointsCheck.java
  ${zx_native_package}/NativeStartCheck.java)
set(zx_native_classes ${CMAKE_CURRENT_BINARY_DIR}/native_entry_classes)
set(zx_native_stamp ${zx_native_classes}/com/quenlade/zorpix/NativeEntryPointsCheck.class)
add_custom_command(
  OUTPUT ${zx_native_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zx_native_classes}
  COMMAND ${ZX_JAVAC} -encoding UTF-8 -d ${zx_native_classes} ${zx_native_java}
  DEPENDS ${zx_native_java}
  COMMENT "Compiling the native entry point check"
  VERBATIM)
add_custom_target(native_entry_classes DEPENDS ${zx_native_stamp})

add_library(zorpix_jvm_probe SHARED ${zx_native_dir}/NativeEntryProbe.cpp)
add_dependencies(zorpix_jvm_probe native_entry_classes assets)
target_include_directories(zorpix_jvm_probe PRIVATE ${PROJECT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_link_libraries(zorpix_jvm_probe PRIVATE zorpix_native)
target_link_options(zorpix_jvm_probe PRIVATE -Wl,--no-undefined)

set(zx_native_env "ZORPIX_HOST_CONFIG=${zx_native_dir}/host-config.json")
if(ZX_SANITIZE)
  set(zx_preload "")
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE zx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${zx_runtime}" OR NOT EXISTS "${zx_runtime}")
      message(FATAL_ERROR "native_entry_points: ${runtime} not found for preloading")
    endif()
    list(APPEND zx_preload ${zx_runtime})
  endforeach()
  string(REPLACE ";" ":" zx_preload "${zx_preload}")
  list(APPEND zx_native_env
    "LD_PRELOAD=${zx_preload}"
    "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:verify_asan_link_order=0")
elseif(ZX_TSAN)
  # The same for ThreadSanitizer's runtime; the VM's own threads are not
  # instrumented, so only the library's accesses are checked.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libtsan.so
                  OUTPUT_VARIABLE zx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${zx_runtime}" OR NOT EXISTS "${zx_runtime}")
    message(FATAL_ERROR "native_entry_points: libtsan.so not found for preloading")
  endif()
  list(APPEND zx_native_env "LD_PRELOAD=${zx_runtime}")
endif()

add_test(NAME native_entry_points
  COMMAND ${ZX_JAVA} -Xrs -cp ${zx_native_classes} com.quenlade.zorpix.NativeEntryPointsCheck
          $<TARGET_FILE:zorpix_native> $<TARGET_FILE:zorpix_jvm_probe>)
set_tests_properties(native_entry_points PROPERTIES TIMEOUT 120 ENVIRONMENT "${zx_native_env}")

# The library's own start path (nativeInit, nativeRender) with the real pack:
# a purchase answered from another thread is credited once, also after a new start.
add_test(NAME native_start_path
  COMMAND ${ZX_JAVA} -Xrs -cp ${zx_native_classes} com.quenlade.zorpix.NativeStartCheck
          $<TARGET_FILE:zorpix_native> $<TARGET_FILE:zorpix_jvm_probe> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(native_start_path PROPERTIES TIMEOUT 120 ENVIRONMENT "${zx_native_env}")
