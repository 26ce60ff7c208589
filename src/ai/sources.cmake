# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_CORE_SOURCES
  src/ai/cpu_turn.cpp
  src/ai/pruned_search.cpp
  src/ai/search_board.cpp)

# The references the game's search is held to, for the tests, the benchmarks and the fuzz targets:
# the exhaustive search on the search board, the six callbacks of the installed engine and the
# node-count signatures. The game does not link them.
list(APPEND MANCALA_REFERENCE_SOURCES
  src/ai/reference/exhaustive_search.cpp
  src/ai/reference/installed_negamax.cpp
  src/ai/reference/search_signature.cpp)

# The searches are the program's one heavy computation: full optimisation for their hot files in
# every optimised build, not only in Release. GCC's rewriting of induction variables costs the
# search's nested loops registers (measured on 32-bit MIPS, where they are short), so it is left
# out there. On MIPS each global otherwise takes a register of its own for its high address half;
# anchoring the search's globals to one frees them for the loops. The loops nested in one function
# there still want more registers than MIPS has: allocating them over the whole function at once,
# by priority, and scheduling with an eye on the pressure, spills least (measured; on x86-64 the
# same options cost instructions).
set(MANCALA_SEARCH_OPTIMISED "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>>")
set(MANCALA_SEARCH_GCC "$<AND:${MANCALA_SEARCH_OPTIMISED},$<CXX_COMPILER_ID:GNU>>")
set(MANCALA_SEARCH_OPTIONS "$<${MANCALA_SEARCH_OPTIMISED}:-O3>;$<${MANCALA_SEARCH_GCC}:-fno-ivopts>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
  foreach(option -fsection-anchors -fira-region=one -fira-algorithm=priority -fsched-pressure
                 -fschedule-insns)
    list(APPEND MANCALA_SEARCH_OPTIONS "$<${MANCALA_SEARCH_GCC}:${option}>")
  endforeach()
endif()
set_source_files_properties(src/ai/reference/installed_negamax.cpp src/ai/search_board.cpp
  src/ai/reference/exhaustive_search.cpp src/ai/pruned_search.cpp
  PROPERTIES COMPILE_OPTIONS
  "${MANCALA_SEARCH_OPTIONS}")
