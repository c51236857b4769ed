# Fails when BINARY loads, directly or through another library, a library whose file name
# contains FORBIDDEN.
#   cmake -DBINARY=path -DFORBIDDEN=name -P check_no_library.cmake
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${BINARY}
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved)
list(LENGTH resolved count)
if(count EQUAL 0)
  message(FATAL_ERROR "no libraries found for ${BINARY}: cannot tell")
endif()
foreach(library IN LISTS resolved unresolved)
  get_filename_component(name ${library} NAME)
  if(name MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${BINARY} loads ${library}")
  endif()
endforeach()
message(STATUS "${BINARY}: ${count} libraries, none matches ${FORBIDDEN}")
