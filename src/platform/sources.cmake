list(APPEND MANCALA_CORE_SOURCES
  src/platform/pause.cpp
  src/platform/quit_request.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/platform/buttons.cpp)
