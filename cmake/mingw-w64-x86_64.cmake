# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the posix
# thread model, whose libstdc++ has std::thread and std::mutex); ctest runs the results under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKDSPRINT_HOST_LANGTAB_GEN=build/langtab/langtab_gen \
#         -DKDSPRINT_HOST_WORDS_GEN=build/words/kdsprint_words_gen
set(KDSPRINT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw-w64.cmake)
