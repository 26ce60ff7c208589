list(APPEND MANCALA_DISPLAY_SOURCES
  src/ui/settings_menu.cpp)
