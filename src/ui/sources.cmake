# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_CORE_SOURCES
  src/ui/fit_text.cpp
  src/ui/help_text.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/ui/confirm_prompt.cpp
  src/ui/help_viewer.cpp
  src/ui/menu_view.cpp
  src/ui/settings_menu.cpp)
