// The command's files and streams: input files read whole; a printout replaces its file only when
// it is complete, never an input KDS; every write to standard output is checked.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of the command.
enum Exit { kOk = 0, kWriteFailed = 1, kUsage = 2 };

// Signal dispositions the command relies on; called first.
void output_setup();

// A file name as messages show it: quoted, control bytes as \xNN so that a message stays one line.
std::string shown_name(std::string_view name);
// "kdsprint: cannot WHAT SHOWN: reason from errno"; returns status.
int report_failure(const char* what, const std::string& shown, int status);

// Reads all of the file at path; false, after a message naming it and the reason, when it cannot.
bool read_input(const char* path, std::string& text);

// kUsage after a message when out names one of the inputs (links resolved), else kOk.
int refuse_input_as_output(const char* out, const std::vector<const char*>& inputs);

// Runs print(path) into a file and delivers the result to out (null or "-": standard output),
// converted from code_page to UTF-8 unless that is null. An existing file at out is replaced only
// by a complete printout. kOk, or kWriteFailed after a message.
int write_printout(const char* out, const char* code_page, const std::function<int(const char*)>& print);

// Writes text to standard output; kOk, or kWriteFailed after a message.
int write_stdout(std::string_view text);
// Flushes and closes standard output; a failure turns kOk into kWriteFailed, with a message.
int close_stdout(int status);
