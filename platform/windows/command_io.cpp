// The command's files, streams and console on Windows: what kdsprint/io.cpp does with the calls of
// Linux. Names are UTF-8 and opened through their wide-character forms; every stream is binary, so
// that the printout's bytes (CR LF or LF, as the KDS says) are written as they are.
#define _CRT_RAND_S  // rand_s: the temporary file's name
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dtblib.h"
#include "dtblib/kds_line_limit.h"
#include "kdsprint/io.h"
#include "kdsprint/languages.h"
#include "platform/platform.h"
#include "platform/windows/windows.h"

namespace {

using platform::utf8;
using platform::wide;

bool fail_with_last_error() {
    platform::set_errno(GetLastError());
    return false;
}

// The temporary file that Ctrl+C, Ctrl+Break or closing the console removes, guarded against the
// handler's thread; empty when there is none.
CRITICAL_SECTION g_temp_lock;
std::wstring g_temp;

class TempLock {
  public:
    TempLock() { EnterCriticalSection(&g_temp_lock); }
    ~TempLock() { LeaveCriticalSection(&g_temp_lock); }
    TempLock(const TempLock&) = delete;
    TempLock& operator=(const TempLock&) = delete;
};

// Runs on a thread of its own. The lock stays taken: the main thread must not rename the file
// while the process ends.
BOOL WINAPI remove_temp_and_end(DWORD) {
    EnterCriticalSection(&g_temp_lock);
    if (!g_temp.empty()) DeleteFileW(g_temp.c_str());  // gone when the last handle closes
    return FALSE;                                      // the next handler ends the process
}

// The old file back under its name, or the new one in its place, never neither.
bool replace_file(const std::wstring& temp, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // Keeps the target's attributes and security; with a backup name, a failure halfway leaves
        // the old file under one of the two names.
        const std::wstring backup = temp + L".old";
        if (ReplaceFileW(target.c_str(), temp.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr)) {
            DeleteFileW(backup.c_str());
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (error != ERROR_FILE_NOT_FOUND) {  // not: the target went away meanwhile
            platform::set_errno(error);
            return false;
        }
    }
    return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           fail_with_last_error();
}

// A temporary file, removed unless kept under its target's name. It stays open by its handle while
// the library writes it by name: created new under a random name, it cannot have been another file.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { remove(); }

    // Creates it in folder; false with errno.
    bool create(const std::wstring& folder) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned random = 0;
            rand_s(&random);
            wchar_t name[32];
            swprintf(name, 32, L"\\.kdsprint-%08x.tmp", random);
            const TempLock lock;
            path_ = folder + name;
            file_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file_ != INVALID_HANDLE_VALUE) {
                g_temp = path_;
                return true;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) break;
        }
        path_.clear();
        return fail_with_last_error();
    }
    std::string name() const { return utf8(path_); }
    HANDLE handle() const { return file_; }

    // Makes the written file target once it is on disk; false with errno.
    bool keep_as(const std::wstring& target) {
        const TempLock lock;
        if (!FlushFileBuffers(file_)) return fail_with_last_error();
        CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
        if (!replace_file(path_, target)) return false;
        path_.clear();
        g_temp.clear();
        return true;
    }

    void remove() {
        const TempLock lock;
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
        if (!path_.empty()) DeleteFileW(path_.c_str());
        path_.clear();
        g_temp.clear();
    }

  private:
    std::wstring path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

bool write_handle(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD part = text.size() < 1u << 30 ? DWORD(text.size()) : DWORD(1u << 30);
        if (!WriteFile(file, text.data(), part, &written, nullptr) || written == 0)
            return fail_with_last_error();
        text.remove_prefix(written);
    }
    return true;
}

// Reads all of file, a regular file into a buffer of its size and the byte to spare that finds its
// end. False with errno; EFBIG for more than limit bytes, a regular file refused by its size before a
// byte is read. KDS text (lines not null) comes a block at a time: E2BIG, with the fault, as soon as
// a line passes the longest a KDS may hold or a NUL byte comes, the rest unread.
bool read_handle(HANDLE file, FileText& text, size_t limit, dtb::LineWatch* lines = nullptr,
                 dtb::LineWatch::Fault* fault = nullptr) {
    size_t block = 65536;
    LARGE_INTEGER size;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        if (uint64_t(size.QuadPart) > limit) return errno = EFBIG, false;
        block = size_t(size.QuadPart) + 1;
    }
    while (true) {
        const size_t left = limit - text.view().size();
        const size_t most = left < SIZE_MAX ? left + 1 : left;
        char* to = text.room(std::min(block, most), most);
        const size_t want = std::min({text.spare(), most, size_t(1u << 30)});
        DWORD n = 0;
        if (!ReadFile(file, to, DWORD(lines != nullptr ? std::min(want, dtb::LineWatch::kBlock) : want), &n,
                      nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) return true;  // a pipe's end
            return fail_with_last_error();
        }
        if (n == 0) return true;
        const size_t from = text.view().size();
        text.grow(n);
        if (lines != nullptr && (*fault = lines->took(text.view(), from, from + n)) != dtb::LineWatch::kNone)
            return errno = E2BIG, false;
        if (text.view().size() > limit) return errno = EFBIG, false;
        block = 65536;
    }
}

// Where the output goes: standard output, a device (NUL, COM1) written as it is, or a file that a
// complete printout replaces.
struct Destination {
    enum Kind { Stdout, Device, File } kind;
    std::wstring path;  // File: the full path
};

bool resolve(const char* out, Destination& d) {
    if (out == nullptr || std::strcmp(out, "-") == 0) return d.kind = Destination::Stdout, true;
    const std::wstring name = wide(out);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return errno = EISDIR, false;
    const HANDLE existing =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
        CloseHandle(existing);
        if (!disk) return d = {Destination::Device, name}, true;
    }
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(name.c_str(), DWORD(std::size(full)), full, nullptr);
    if (n == 0 || n >= std::size(full)) return fail_with_last_error();
    d = {Destination::File, full};
    return true;
}

std::wstring folder_of(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring temp_folder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(DWORD(std::size(folder)), folder);
    if (n == 0 || n > MAX_PATH) return L".";
    std::wstring path(folder, n);
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

int deliver(const Destination& d, const std::string& target, std::string_view text) {
    if (d.kind == Destination::Stdout) return write_stdout(text);
    if (d.kind == Destination::Device) {
        const HANDLE device = CreateFileW(d.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (device == INVALID_HANDLE_VALUE)
            return fail_with_last_error(), report_failure("write", target, kWriteFailed);
        const bool ok = write_handle(device, text);
        CloseHandle(device);
        return ok ? kOk : report_failure("write", target, kWriteFailed);
    }
    TempFile temp;
    if (!temp.create(folder_of(d.path)) || !write_handle(temp.handle(), text) || !temp.keep_as(d.path))
        return report_failure("write", target, kWriteFailed);
    return kOk;
}

bool g_page = false;      // page_standard_output() was called: the first write starts the pager
FILE* g_pager = nullptr;  // the pager that reads what standard output would get; null: none
UINT g_console_page = 0;  // the console's output code page before ours; 0: not changed

// Messages about the input held back while the pager has the console; said once it has quit.
std::string g_held;

void say_held() {
    if (g_held.empty()) return;
    std::fputs(g_held.c_str(), stderr);
    g_held.clear();
}

bool console(DWORD handle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

void restore_console() {
    if (g_console_page != 0) SetConsoleOutputCP(g_console_page);
}

// The pager: $PAGER only (Windows has no pager everyone has), none when empty or "cat".
void start_pager() {
    g_page = false;
    const char* pager = std::getenv("PAGER");
    if (pager == nullptr || *pager == '\0' || std::strcmp(pager, "cat") == 0) return say_held();
    std::fflush(stdout);
    g_pager = _wpopen(wide(pager).c_str(), L"wb");
    if (g_pager == nullptr) say_held();
}

void wait_for_pager() {
    if (g_pager != nullptr) _pclose(std::exchange(g_pager, nullptr));
}

// Reads a KDS of at most DTB_MAX_KDS_SIZE bytes; false after a message, as kdsprint/io.cpp does.
bool read_kds(HANDLE file, const std::string& name, const std::string& shown, FileText& text) {
    try {
        dtb::LineWatch lines;
        dtb::LineWatch::Fault fault = dtb::LineWatch::kNone;
        if (read_handle(file, text, DTB_MAX_KDS_SIZE, &lines, &fault)) return true;
        if (errno == E2BIG) {
            std::fprintf(stderr, "kdsprint: %s:%zu: %s\n", escaped_name(name).c_str(),
                         lines.line(text.view()), dtb::LineWatch::message(fault).c_str());
            return false;
        }
        if (errno != EFBIG) return report_failure("read", shown, false);
        std::fprintf(stderr, "kdsprint: %s: file too large\n", escaped_name(name).c_str());
    } catch (const std::bad_alloc&) {
        text = FileText();
        std::fprintf(stderr, "kdsprint: %s: out of memory\n", escaped_name(name).c_str());
    }
    return false;
}

// The volume and file index that name a file whatever path reaches it; false when it cannot be opened.
bool identity(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return ok;
}

}  // namespace

namespace platform {

bool colour_terminal() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void utf8_arguments(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide_argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_argv == nullptr) return;
    // Kept for the whole run, as the system keeps argv.
    static std::vector<std::string> strings;
    static std::vector<char*> pointers;
    for (int i = 0; i < count; ++i) strings.push_back(utf8(wide_argv[i]));
    LocalFree(wide_argv);
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

}  // namespace platform

void output_setup() {
    InitializeCriticalSection(&g_temp_lock);
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    // Output is UTF-8: a console shows it as such while the command runs.
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
        GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        const UINT page = GetConsoleOutputCP();
        if (page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
            g_console_page = page;
            std::atexit(restore_console);
        }
    }
    SetConsoleCtrlHandler(remove_temp_and_end, TRUE);
}

void page_standard_output() { g_page = console(STD_OUTPUT_HANDLE); }

bool read_input(const char* path, FileText& text) {
    if (std::strcmp(path, "-") == 0)
        return read_kds(GetStdHandle(STD_INPUT_HANDLE), kStandardInputName, "standard input", text);
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail_with_last_error(), report_failure("open", shown_name(path), false);
    const bool ok = read_kds(file, path, shown_name(path), text);
    CloseHandle(file);
    return ok;
}

int refuse_input_as_output(const char* out, const std::vector<const char*>& inputs) {
    BY_HANDLE_FILE_INFORMATION target, input;
    if (out == nullptr || std::strcmp(out, "-") == 0 || !identity(out, target)) return kOk;
    for (const char* in : inputs) {
        if (std::strcmp(in, "-") == 0 || !identity(in, input) ||
            input.dwVolumeSerialNumber != target.dwVolumeSerialNumber ||
            input.nFileIndexHigh != target.nFileIndexHigh || input.nFileIndexLow != target.nFileIndexLow)
            continue;
        std::fprintf(stderr, "kdsprint: the output %s is the input KDS %s; name another output file\n",
                     shown_name(out).c_str(), shown_name(in).c_str());
        return kUsage;
    }
    return kOk;
}

int write_printout(const char* out, const char* code_page, const std::function<int(const char*)>& print,
                   const char* line_end) {
    Destination d{};
    if (!resolve(out, d)) return report_failure("write", shown_name(out), kWriteFailed);
    const std::string target = d.kind == Destination::Stdout ? "standard output" : shown_name(out);
    TempFile temp;
    if (d.kind == Destination::File && code_page == nullptr) {
        // The library writes the file beside its target; a complete one takes the target's place.
        errno = 0;
        if (!temp.create(folder_of(d.path)) || print(temp.name().c_str()) != 1 || !temp.keep_as(d.path))
            return report_failure("write", target, kWriteFailed);
        return kOk;
    }
    FileText text;
    const std::wstring folder = temp_folder();
    if (!temp.create(folder))
        return report_failure("create a file in", shown_name(utf8(folder)), kWriteFailed);
    errno = 0;
    // The printout is spooled in the temporary folder: a failure there names the folder.
    LARGE_INTEGER start{};
    if (print(temp.name().c_str()) != 1 || !SetFilePointerEx(temp.handle(), start, nullptr, FILE_BEGIN) ||
        !read_handle(temp.handle(), text, SIZE_MAX))
        return report_failure("write a file in", shown_name(utf8(folder)), kWriteFailed);
    temp.remove();
    if (code_page == nullptr) return deliver(d, target, text.view());
    const std::string converted = to_utf8(text.view(), code_page);
    return deliver(d, target, line_end != nullptr ? one_line_end(converted, line_end) : converted);
}

int write_text(const char* out, std::string_view text) {
    return write_printout(out, nullptr, [&](const char* file) {
        FILE* f = platform::open_file(file, "wb");
        if (f == nullptr) return 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && written ? 1 : 0;
    });
}

int write_stdout(std::string_view text) {
    if (g_page && !text.empty()) start_pager();
    FILE* to = g_pager != nullptr ? g_pager : stdout;
    if (std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0) return kOk;
    return report_failure("write", "standard output", kWriteFailed);
}

void input_message(const std::string& line) {
    if (g_page && console(STD_ERROR_HANDLE)) {
        g_held += "kdsprint: " + line + "\n";
        return;
    }
    std::fprintf(stderr, "kdsprint: %s\n", line.c_str());
}

int close_stdout(int status) {
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const int cause = errno;
    const bool closed = std::fclose(stdout) == 0 || (flushed && errno == EBADF);
    wait_for_pager();
    say_held();
    if (status != kOk || (flushed && closed)) return status;
    if (!flushed) errno = cause;
    return report_failure("write", "standard output", kWriteFailed);
}
