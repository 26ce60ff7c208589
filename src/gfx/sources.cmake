# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_CORE_SOURCES
  src/gfx/text_characters.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/gfx/board_view.cpp
  src/gfx/display.cpp
  src/gfx/font.cpp
  src/gfx/font_glyphs.cpp
  src/gfx/pictures.cpp
  src/gfx/screen.cpp
  src/gfx/screenshot.cpp
  src/gfx/window_icon.cpp
  src/gfx/window_icon_pixels.cpp)
