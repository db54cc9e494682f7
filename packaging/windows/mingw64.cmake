# SPDX-License-Identifier: MIT
# 64-bit Windows from Debian's MinGW-w64 cross compiler, posix threads model
# (std::thread and std::mutex need it). Used for Qt's own build and for the
# game's; Qt's installed qt.toolchain.cmake names this file by its path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(QUENLO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUENLO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUENLO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUENLO_MINGW}-windres)

# Libraries and headers from the cross root only; programs (moc's host, python,
# the emulator) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUENLO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
