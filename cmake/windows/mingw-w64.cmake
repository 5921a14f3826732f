# What both MinGW-w64 toolchain files share; KDSPRINT_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KDSPRINT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KDSPRINT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KDSPRINT_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KDSPRINT_MINGW_TRIPLE})
# Programs of the build machine, headers and libraries of the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# ctest (and gtest's test discovery) run Windows programs through Wine.
find_program(KDSPRINT_WINE NAMES wine wine64)
if(KDSPRINT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KDSPRINT_WINE})
endif()
