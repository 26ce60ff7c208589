# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_CORE_SOURCES
  src/game/availability.cpp
  src/game/awari_move.cpp
  src/game/config_file.cpp
  src/game/game_end.cpp
  src/game/game_state.cpp
  src/game/game_view.cpp
  src/game/mancala_move.cpp
  src/game/selected_pit.cpp
  src/game/settings.cpp)
