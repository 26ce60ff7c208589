list(APPEND MANCALA_CORE_SOURCES
  src/ai/cpu_turn.cpp
  src/ai/negamax.cpp
  src/ai/search_board.cpp
  src/ai/search_signature.cpp)

# The exhaustive search is the program's one heavy computation: full optimisation for its two
# hot files in every optimised build, not only in Release.
set_source_files_properties(src/ai/negamax.cpp src/ai/search_board.cpp
  PROPERTIES COMPILE_OPTIONS "$<$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>>:-O3>")
