list(APPEND MANCALA_CORE_SOURCES
  src/ai/cpu_turn.cpp)
