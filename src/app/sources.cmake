list(APPEND MANCALA_CORE_SOURCES
  src/app/config_file.cpp
  src/app/pause.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/app/buttons.cpp
  src/app/main_loop.cpp)
