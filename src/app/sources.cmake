# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_DISPLAY_SOURCES
  src/app/main_loop.cpp
  src/app/command_line.cpp
  src/app/own_folder.cpp
  src/app/upward_hooks.cpp)
