// What Linux and Windows do differently, for the library, the stand-ins and the command: files by
// their UTF-8 names, the output file's writes, file dates, the terminal and the arguments. On Linux
// each is the system call it always was, inline; windows/ has the Windows side.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace platform {

// Creates (or truncates) the file at path for writing, in binary mode, not inherited by children;
// its descriptor, or -1 with errno.
int create_output(const char* path);
// Writes all bytes to fd; false with errno. A closed pipe is reported as EPIPE, not raised as a
// signal that would end the host.
bool write_all(int fd, const uint8_t* bytes, size_t count);
int close_output(int fd);
// fopen of a UTF-8 path; mode as fopen's, always binary on Windows.
FILE* open_file(const char* path, const char* mode);
// The modification time of the file at path; false when it cannot be read.
bool modified_time(const char* path, time_t& when);
// when in local time; false when it cannot be converted.
bool local_time(time_t when, std::tm& local);
// Standard output is a terminal that shows ANSI colours.
bool colour_terminal();
// Replaces argv by the command line in UTF-8 (Windows hands main the ANSI code page's bytes).
void utf8_arguments(int& argc, char**& argv);

}  // namespace platform

#ifndef _WIN32
#include "posix.h"
#endif
