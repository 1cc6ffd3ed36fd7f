# SPDX-License-Identifier: MIT
# Cross-building the Windows program on Linux with MinGW-w64 (64-bit, the win32-thread compiler):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(HENCHOU_MINGW_TRIPLET x86_64-w64-mingw32)
# The win32-thread compilers by name: the plain names are alternatives that may point at the posix-thread ones.
find_program(CMAKE_C_COMPILER NAMES ${HENCHOU_MINGW_TRIPLET}-gcc-win32 ${HENCHOU_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${HENCHOU_MINGW_TRIPLET}-g++-win32 ${HENCHOU_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${HENCHOU_MINGW_TRIPLET}-windres REQUIRED)

# Libraries and headers come from the MinGW-w64 tree only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${HENCHOU_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
