# 32-bit little-endian MIPS Linux, the CPU family of the handheld, with Debian's cross compiler
# (g++-mipsel-linux-gnu). Programs are linked statically so that qemu-mipsel runs them as they
# are, and the tests run through that emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

set(MANCALA_CROSS_TRIPLE mipsel-linux-gnu)
set(CMAKE_C_COMPILER ${MANCALA_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MANCALA_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${MANCALA_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(MANCALA_QEMU_MIPSEL qemu-mipsel)
if(MANCALA_QEMU_MIPSEL)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MANCALA_QEMU_MIPSEL})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel)
endif()

# Release code for the device is not position-independent: on MIPS that costs every call a
# prologue that sets up the global pointer and a table load for the callee's address.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-fno-pie")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-no-pie")
