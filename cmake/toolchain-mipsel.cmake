# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# 32-bit little-endian MIPS Linux, the CPU family of the handheld.
#
# MANCALA_CROSS_PREFIX (cache or environment) is the compilers' path and name up to "gcc"/"g++":
# Debian's cross compiler (g++-mipsel-linux-gnu) by default, or an SDK's, such as
# /opt/sdk/bin/mipsel-linux-.
# MANCALA_SYSROOT (cache or environment, an absolute path) is a tree of target libraries, found
# through its pkg-config files. With one, programs link to its shared libraries and the emulator
# loads them from it; without one (the logic-only build) they link statically, so that
# qemu-mipsel runs them as they are. Tests run through that emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

foreach(setting MANCALA_CROSS_PREFIX MANCALA_SYSROOT)
  if(NOT DEFINED ${setting} AND DEFINED ENV{${setting}})
    set(${setting} "$ENV{${setting}}")
  endif()
endforeach()
if(NOT MANCALA_CROSS_PREFIX)
  set(MANCALA_CROSS_PREFIX mipsel-linux-gnu-)
endif()
# The checks that CMake compiles in projects of their own read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MANCALA_CROSS_PREFIX MANCALA_SYSROOT)

set(CMAKE_C_COMPILER ${MANCALA_CROSS_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${MANCALA_CROSS_PREFIX}g++)

get_filename_component(mancala_cross_name "${MANCALA_CROSS_PREFIX}" NAME)
string(REGEX REPLACE "-$" "" mancala_cross_triple "${mancala_cross_name}")
set(CMAKE_FIND_ROOT_PATH /usr/${mancala_cross_triple} ${MANCALA_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(MANCALA_QEMU_MIPSEL qemu-mipsel)
if(NOT MANCALA_QEMU_MIPSEL)
  set(MANCALA_QEMU_MIPSEL qemu-mipsel)
endif()

if(MANCALA_SYSROOT)
  # pkg-config looks only in the sysroot, and its paths come back inside it.
  file(GLOB mancala_pc_dirs LIST_DIRECTORIES true ${MANCALA_SYSROOT}/usr/lib/pkgconfig
       ${MANCALA_SYSROOT}/usr/lib/*/pkgconfig ${MANCALA_SYSROOT}/usr/share/pkgconfig)
  string(REPLACE ";" ":" mancala_pc_path "${mancala_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${mancala_pc_path}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${MANCALA_SYSROOT}")

  # The linker follows the libraries' own dependencies, some in private folders (PulseAudio's).
  file(GLOB mancala_lib_dirs LIST_DIRECTORIES true ${MANCALA_SYSROOT}/lib ${MANCALA_SYSROOT}/lib/*
       ${MANCALA_SYSROOT}/usr/lib ${MANCALA_SYSROOT}/usr/lib/* ${MANCALA_SYSROOT}/usr/lib/*/*)
  set(mancala_link_flags "")
  foreach(dir IN LISTS mancala_lib_dirs)
    file(GLOB shared_libs ${dir}/lib*.so*)
    if(IS_DIRECTORY ${dir} AND shared_libs)
      string(APPEND mancala_link_flags " -Wl,-rpath-link,${dir}")
    endif()
  endforeach()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${mancala_link_flags}")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "${mancala_link_flags}")

  set(CMAKE_CROSSCOMPILING_EMULATOR ${MANCALA_QEMU_MIPSEL} -L ${MANCALA_SYSROOT})
else()
  # The compiler's own tree holds no SDL: a display build fails plainly, never finding this
  # machine's.
  set(ENV{PKG_CONFIG_LIBDIR} /usr/${mancala_cross_triple}/lib/pkgconfig)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MANCALA_QEMU_MIPSEL})
endif()

# Release code for the device is not position-independent: on MIPS that costs every call a
# prologue that sets up the global pointer and a table load for the callee's address.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-fno-pie")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-no-pie")
