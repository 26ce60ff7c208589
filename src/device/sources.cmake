# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Kept apart so that the tests can build the device's own register layer as well.
set(MANCALA_DEVICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clock_registers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_clock.cpp)
list(APPEND MANCALA_CORE_SOURCES ${MANCALA_DEVICE_SOURCES})
