# The backend plugins: modules that hold the code over a heavy library (the web engine, FTP, the
# SIP stack and audio, ZIP), loaded by platform::BackendPlugin the first time a feature needs them,
# so that the client does not map those libraries at every start. Every module is written to one
# folder of the build tree, next to the client's executable, where the loader looks first; the
# loader knows that folder too, for the tests and benchmarks of this tree.
set(BACKDESK_PLUGIN_BUILD_DIR ${PROJECT_BINARY_DIR}/src)

# backdesk_add_backend_plugin(NAME USED_BY library FILE_DEFINITION macro SOURCES ... LIBRARIES ...)
# A module NAME of SOURCES linking LIBRARIES. The library USED_BY loads it: it is built whenever
# that library is, and FILE_DEFINITION names its file name in that library's code. A module has
# no undefined symbols: it cannot reach into the client's own libraries, whose state (the clock,
# the time scale) would be a copy of its own, so what it needs of them it is given.
function(backdesk_add_backend_plugin name)
  cmake_parse_arguments(ARG "" "USED_BY;FILE_DEFINITION" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  # A sanitizer's runtime comes with the executable, so a sanitized module has undefined symbols.
  if(NOT BACKDESK_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${BACKDESK_PLUGIN_BUILD_DIR}
  )
  install(TARGETS ${name} LIBRARY DESTINATION lib/backdesk)
  add_dependencies(${ARG_USED_BY} ${name})
  target_compile_definitions(${ARG_USED_BY} PRIVATE
    ${ARG_FILE_DEFINITION}="$<TARGET_FILE_NAME:${name}>")
endfunction()
