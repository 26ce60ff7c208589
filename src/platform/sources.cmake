# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

list(APPEND MANCALA_CORE_SOURCES
  src/platform/browser_storage.cpp
  src/platform/glibc_rand.cpp
  src/platform/pause.cpp
  src/platform/process_setup.cpp
  src/platform/quit_request.cpp
  src/platform/repeat_filter.cpp
  src/platform/safe_file.cpp
  src/platform/save_places.cpp
  src/platform/text_line.cpp)
list(APPEND MANCALA_DISPLAY_SOURCES
  src/platform/buttons.cpp
  src/platform/pointer.cpp)
