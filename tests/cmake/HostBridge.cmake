# The JNI host bridge is tested against a real Java VM in its own executable,
# so that engine_tests never needs libjvm. Built only with ZX_JNI (the
# engine_tests glob leaves Jni*Test.cpp out).
if(NOT ZX_JNI)
  return()
endif()
set(ZX_HOST_BRIDGE_TEST ${CMAKE_CURRENT_SOURCE_DIR}/engine/services/JniHostBridgeTest.cpp)

# javac from the same JDK as jni.h and libjvm, so the class files suit the VM.
get_filename_component(zx_jdk_home "${JAVA_INCLUDE_PATH}" DIRECTORY)
find_program(ZX_JAVAC javac HINTS "${zx_jdk_home}/bin" NO_DEFAULT_PATH)
if(NOT ZX_JAVAC)
  find_program(ZX_JAVAC javac)
endif()
if(NOT ZX_JAVAC OR NOT JAVA_JVM_LIBRARY)
  message(FATAL_ERROR "ZX_JNI is on, but there is no javac or libjvm for host_bridge_tests: "
                      "install a JDK (scripts/setup does) or configure with -DZX_JNI=OFF")
endif()

set(zx_bridge_java ${CMAKE_CURRENT_SOURCE_DIR}/engine/services/BridgeTestHost.java)
set(zx_bridge_classes ${CMAKE_CURRENT_BINARY_DIR}/host_bridge_classes)
set(zx_bridge_class ${zx_bridge_classes}/tide/test/BridgeTestHost.class)
add_custom_command(
  OUTPUT ${zx_bridge_class}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zx_bridge_classes}
  COMMAND ${ZX_JAVAC} -encoding UTF-8 -d ${zx_bridge_classes} ${zx_bridge_java}
  DEPENDS ${zx_bridge_java}
  COMMENT "Compiling the bridge test host class"
  VERBATIM)
add_custom_target(host_bridge_test_classes DEPENDS ${zx_bridge_class})

add_executable(host_bridge_tests ${ZX_HOST_BRIDGE_TEST})
add_dependencies(host_bridge_tests host_bridge_test_classes)
target_link_libraries(host_bridge_tests PRIVATE engine_jni ${JAVA_JVM_LIBRARY} GTest::gtest
                                                GTest::gtest_main)
target_include_directories(host_bridge_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                     ${JNI_INCLUDE_DIRS})
target_compile_definitions(host_bridge_tests
                           PRIVATE ZX_BRIDGE_TEST_CLASSES="${zx_bridge_classes}")
# The VM uses SIGSEGV for its own checks, and its allocations look like leaks.
gtest_discover_tests(host_bridge_tests
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0")
