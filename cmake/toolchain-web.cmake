# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The web page: Debian's emscripten, with the libraries of tools/sysroots/web_sysroot.sh.
#
# MANCALA_SYSROOT (cache or environment, an absolute path) is that tree, found through its
# pkg-config files; emscripten's own ports and its SDL emulation are never used.
if(NOT DEFINED MANCALA_SYSROOT AND DEFINED ENV{MANCALA_SYSROOT})
  set(MANCALA_SYSROOT "$ENV{MANCALA_SYSROOT}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MANCALA_SYSROOT)
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE mancala_emscripten_root
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE mancala_em_config_failed)
if(mancala_em_config_failed OR NOT mancala_emscripten_root)
  message(FATAL_ERROR "em-config does not say where emscripten is (Debian's emscripten)")
endif()
include(${mancala_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH ${MANCALA_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${MANCALA_SYSROOT}/usr/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${MANCALA_SYSROOT}")
