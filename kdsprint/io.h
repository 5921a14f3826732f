// The command's files and streams: input files read whole; a printout replaces its file only when
// it is complete, never an input KDS; every write to standard output is checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of the command.
enum Exit { kOk = 0, kWriteFailed = 1, kUsage = 2 };

// Signal dispositions the command relies on; called first.
void output_setup();

// A file name as messages show it: quoted, control bytes as \xNN so that a message stays one line.
std::string shown_name(std::string_view name);
// The same without the quotes, as the KDS loader names a file: "PATH: file too large".
std::string escaped_name(std::string_view name);
// "kdsprint: cannot WHAT SHOWN: reason from errno"; returns status.
int report_failure(const char* what, const std::string& shown, int status);

// The bytes of a file read whole. Not a std::string: a string clears its bytes before they are read
// into, which costs as much as reading them.
class FileText {
  public:
    std::string_view view() const { return {bytes_.get(), size_}; }
    // Where the next bytes go: spare() of them, at least one; a full buffer grows by at least more,
    // by as much as it holds when that is larger, but never by more than most.
    char* room(size_t more, size_t most = SIZE_MAX);
    size_t spare() const { return capacity_ - size_; }
    void grow(size_t read) { size_ += read; }

  private:
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0, capacity_ = 0;
};

// What messages call a KDS read from standard input.
constexpr const char* kStandardInputName = "<stdin>";

// Reads all of the file at path ("-": standard input); false, after a message naming it and the reason, when
// it cannot.
bool read_input(const char* path, FileText& text);

// kUsage after a message when out names one of the inputs (links resolved), else kOk.
int refuse_input_as_output(const char* out, const std::vector<const char*>& inputs);

// Runs print(path) into a file and delivers the result to out (null or "-": standard output),
// converted from code_page to UTF-8 unless that is null. An existing file at out is replaced only
// by a complete printout. kOk, or kWriteFailed after a message.
// With line_end (UTF-8 output only), every line of it ends so, as the KDS says its lines end.
int write_printout(const char* out, const char* code_page, const std::function<int(const char*)>& print,
                   const char* line_end = nullptr);
// text with each line end, CR LF or LF, replaced by end.
std::string one_line_end(std::string_view text, std::string_view end);
// Delivers text made in memory (UTF-8 already) to out as write_printout does.
int write_text(const char* out, std::string_view text);

// From the first write on, standard output goes through the pager when it is a terminal: $PAGER
// (none when empty or "cat"), else less -FRX when there is one. close_stdout waits for it.
void page_standard_output();

// Writes text to standard output; kOk, or kWriteFailed after a message.
int write_stdout(std::string_view text);
// Flushes and closes standard output; a failure turns kOk into kWriteFailed, with a message.
int close_stdout(int status);
