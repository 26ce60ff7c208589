list(APPEND MANCALA_CORE_SOURCES
  src/platform/pause.cpp
  src/platform/quit_request.cpp
  src/platform/safe_file.cpp
  src/platform/save_places.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/platform/buttons.cpp)
