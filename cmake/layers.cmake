# The libraries of src/ form a stack, from the ground (platform, brenlow: nothing of ours) to the
# top (app, which may use everything). A library may link and include only those listed before
# it; shared/ARCHITECTURE.md's layer table gives the same order.
set(BACKDESK_LAYERS
  platform brenlow widgets session services home record_form lookups reports boards soap_clients
  documents app
)

# Stops the configuration when a library of the stack links one listed after it (or itself
# through another name). Called once every library exists.
function(backdesk_check_layer_links)
  list(LENGTH BACKDESK_LAYERS count)
  foreach(library IN LISTS BACKDESK_LAYERS)
    if(NOT TARGET ${library})
      continue()
    endif()
    list(FIND BACKDESK_LAYERS ${library} own)
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      # PRIVATE links appear as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(FIND BACKDESK_LAYERS "${link}" other)
      if(other GREATER_EQUAL own)
        message(FATAL_ERROR
          "Layer violation: '${library}' links '${link}', which is not below it in BACKDESK_LAYERS "
          "(cmake/layers.cmake).")
      endif()
    endforeach()
  endforeach()
endfunction()
