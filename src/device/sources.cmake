list(APPEND MANCALA_CORE_SOURCES
  src/device/cpu_clock.cpp)
