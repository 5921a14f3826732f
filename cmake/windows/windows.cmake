# The Windows build (cmake/mingw-w64-*.cmake): the platform layer's Windows side, DLLs named as a
# Windows host loads them (kdsprint.dll with the import library kdsprint.lib and the exports of
# include/kdsprint.def, dtblib.dll, langtab.dll), and the C++ runtime, libgcc and winpthreads
# linked into each binary, so that every one imports system DLLs only.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)
# Programs and DLLs in one folder, where Windows finds a program's DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_library(kdsprint_platform STATIC platform/windows/files.cpp platform/windows/code_page.cpp)
# The command's files, streams and console; kdsprint/io.cpp has the messages both systems share.
# A library of its own, without the command's include folder, whose io.h would hide the system's.
add_library(kdsprint_command_io STATIC platform/windows/command_io.cpp)
target_link_libraries(kdsprint_command_io PUBLIC kdsprint_platform)
target_include_directories(kdsprint_command_io PRIVATE ${PROJECT_SOURCE_DIR}/dtblib)

function(kdsprint_windows_binaries)
    set_target_properties(kdsprint_lib dtblib langtab PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")
    target_sources(kdsprint_lib PRIVATE ${PROJECT_SOURCE_DIR}/include/kdsprint.def)
    target_link_libraries(kdsprint_lib PRIVATE kdsprint_platform)
    # The stand-ins export what they define (as on Linux), not what static libraries bring in: the
    # platform layer, the C++ runtime, libgcc's unwinder.
    target_link_libraries(dtblib PRIVATE kdsprint_platform)
    set(runtime -Wl,--exclude-libs,libkdsprint_platform.a:libstdc++.a:libgcc.a:libgcc_eh.a:libwinpthread.a)
    target_link_options(dtblib PRIVATE ${runtime})
    target_link_options(langtab PRIVATE ${runtime})
    target_link_libraries(kdsprint PRIVATE kdsprint_command_io)
endfunction()
