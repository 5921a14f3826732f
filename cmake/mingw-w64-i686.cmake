# Cross-builds for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix), as
# mingw-w64-x86_64.cmake does for 64-bit.
set(KDSPRINT_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw-w64.cmake)
