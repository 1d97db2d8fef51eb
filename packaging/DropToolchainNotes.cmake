# Run by CPack on the staged files before it packs them: strip leaves the
# compiler's version notes (.comment) in the program, which Debian's own
# packaging tools remove as well.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/zorpix")
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_ZX_OBJCOPY} --remove-section=.comment ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy could not drop the notes of ${program}")
  endif()
endforeach()
