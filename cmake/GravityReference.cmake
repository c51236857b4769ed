# The programmers' reference: Doxygen over the public headers' own comments
# (docs/reference/Doxyfile.in), with no warning allowed (an undocumented name, a broken
# reference, a malformed command each fail it).
#
#   gravity_reference(HTML_DIR)  the target `docs`, part of the default build, that writes
#                                the reference's pages into HTML_DIR
#   gravity_reference_doxyfile(FILE HTML_DIR)  a Doxyfile writing into HTML_DIR (the tests')

find_program(GRAVITY_DOXYGEN doxygen NO_CMAKE_FIND_ROOT_PATH)
if(NOT GRAVITY_DOXYGEN)
  gravity_missing_dependency(cmd:doxygen)
endif()

set(GRAVITY_REFERENCE_HEADERS
  display/display.hpp display/window.hpp display/surfaces.hpp display/colors.hpp
  display/text.hpp display/events.hpp display/keys.hpp display/mouse.hpp display/timing.hpp
  display/state.hpp graph/graph.hpp runtime/program.hpp runtime/command_line.hpp
  runtime/console.hpp runtime/errors.hpp runtime/fault.hpp runtime/checks.hpp)
list(TRANSFORM GRAVITY_REFERENCE_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/)
set(GRAVITY_REFERENCE_PAGES
  ${PROJECT_SOURCE_DIR}/docs/reference/mainpage.md
  ${PROJECT_SOURCE_DIR}/docs/reference/namespaces.dox
  ${PROJECT_SOURCE_DIR}/docs/reference/extra.css)

function(gravity_reference_doxyfile file html_dir)
  set(GRAVITY_REFERENCE_HTML ${html_dir})
  get_filename_component(GRAVITY_REFERENCE_WORK ${file} DIRECTORY)
  set(inputs ${GRAVITY_REFERENCE_HEADERS} ${GRAVITY_STAGED_INCLUDE_DIR}/runtime/version.hpp
      ${PROJECT_SOURCE_DIR}/docs/reference/mainpage.md
      ${PROJECT_SOURCE_DIR}/docs/reference/namespaces.dox)
  list(TRANSFORM inputs REPLACE "^(.+)$" "\"\\1\"")
  list(JOIN inputs " " GRAVITY_REFERENCE_INPUT)
  configure_file(${PROJECT_SOURCE_DIR}/docs/reference/Doxyfile.in ${file} @ONLY)
endfunction()

function(gravity_reference html_dir)
  set(doxyfile ${PROJECT_BINARY_DIR}/reference/Doxyfile)
  gravity_reference_doxyfile(${doxyfile} ${html_dir})
  add_custom_command(OUTPUT ${html_dir}/index.html
    COMMAND ${GRAVITY_DOXYGEN} ${doxyfile}
    DEPENDS ${doxyfile} ${GRAVITY_REFERENCE_HEADERS} ${GRAVITY_REFERENCE_PAGES}
            ${PROJECT_SOURCE_DIR}/cmake/version.hpp.in
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/reference
    COMMENT "The programmers' reference (Doxygen)"
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${html_dir}/index.html)
endfunction()
