# The side menu: its nodes, the builder that turns the menu table into them, and the view.
set(HOME_MENU_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/menu_node.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_node.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_tree_builder.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_tree_builder.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_tree_view.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_tree_view.h
)
