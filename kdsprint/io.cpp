#include "io.h"

// Files, signals, the pager and the terminal here are those of Linux; the Windows build has its own
// (platform/windows/command_io.cpp) and shares the messages, the buffer and the line ends below.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "dtblib.h"
#include "dtblib/kds_line_limit.h"
#include "languages.h"

#ifndef _WIN32
namespace {

// The temporary file that a terminating signal removes; empty when there is none.
char g_temp[PATH_MAX];

// Every signal that ends a process and may come from outside (a user, a timer, a limit): each
// removes the temporary file first.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

// Holds the ending signals back while the temporary file is made and named for the handler, so
// that none comes between the two.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : kEndingSignals) sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t old_;
};

bool g_page = false;  // page_standard_output() was called: the first write starts the pager
pid_t g_pager = 0;    // the pager that reads standard output; 0: none

// The pager's end of the output, then the pager: the terminal is its own until it quits.
void wait_for_pager() {
    if (g_pager == 0) return;
    close(STDOUT_FILENO);
    while (waitpid(std::exchange(g_pager, 0), nullptr, 0) < 0 && errno == EINTR) {
    }
}

void remove_temp_and_end(int signal) {
    if (g_temp[0] != '\0') unlink(g_temp);
    wait_for_pager();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A temporary file, removed unless kept under its target's name. The library gets it by a name that
// no one can swap: its open file, not its path, which whoever may write to the folder could
// replace with a link to another file between its creation and the library's open.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { remove(); }

    // Creates it in folder, under a short name whatever the target's; false with errno.
    bool create(const std::string& folder) {
        path_ = folder + "/.kdsprint-XXXXXX";
        if (path_.size() >= sizeof g_temp) {
            path_.clear();
            errno = ENAMETOOLONG;
            return false;
        }
        const SignalsHeld held;
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) {
            path_.clear();
            return false;
        }
        std::memcpy(g_temp, path_.c_str(), path_.size() + 1);
        return true;
    }
    // The name for the library: the file itself through /proc, or its path where /proc is missing.
    std::string name() const {
        const std::string open_file = "/proc/self/fd/" + std::to_string(fd_);
        return access(open_file.c_str(), W_OK) == 0 ? open_file : path_;
    }
    int fd() const { return fd_; }

    // Makes the written file target once it is on disk; false with errno.
    bool keep_as(const std::string& target) {
        if (fsync(fd_) != 0 || close(std::exchange(fd_, -1)) != 0 ||
            rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        g_temp[0] = '\0';
        return true;
    }

    void remove() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
        g_temp[0] = '\0';
        path_.clear();
        fd_ = -1;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

bool write_fd(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// Reads a regular file into a buffer of its size (and the byte to spare that finds its end), anything
// else and a file that grew a block at a time. False with errno; EFBIG for more than limit bytes, a
// regular file refused by its size before a byte is read, other input (a pipe, /dev/zero) once it
// has given one byte more. KDS text (lines not null) comes a block at a time: E2BIG, with the fault,
// as soon as a line passes the longest a KDS may hold or a NUL byte comes, the rest unread.
bool read_fd(int fd, FileText& text, size_t limit, dtb::LineWatch* lines = nullptr,
             dtb::LineWatch::Fault* fault = nullptr) {
    struct stat file;
    size_t block = 65536;
    if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0) {
        if (uint64_t(file.st_size) > limit) return errno = EFBIG, false;
        block = size_t(file.st_size) + 1;
    }
    while (true) {
        const size_t left = limit - text.view().size();
        const size_t most = left < SIZE_MAX ? left + 1 : left;  // one byte past the limit shows it
        char* to = text.room(std::min(block, most), most);
        const size_t want = std::min(text.spare(), most);
        const ssize_t n = read(fd, to, lines != nullptr ? std::min(want, dtb::LineWatch::kBlock) : want);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        const size_t from = text.view().size();
        text.grow(size_t(n));
        if (lines != nullptr &&
            (*fault = lines->took(text.view(), from, from + size_t(n))) != dtb::LineWatch::kNone)
            return errno = E2BIG, false;
        if (text.view().size() > limit) return errno = EFBIG, false;
        block = 65536;
    }
}

// Where the output goes: standard output, a device or pipe written as it is, or a regular file
// that a complete printout replaces.
struct Destination {
    enum Kind { Stdout, Device, File } kind;
    std::string path;  // File: links resolved
    mode_t mode = 0;   // File: the permissions of the new file
};

// Where a new file named path goes: where the links it names end, as a shell's '>' creates the
// target of a dangling link; false with errno.
bool new_file_path(const char* path, std::string& target) {
    std::filesystem::path at = path;
    for (int links = 0; links < 40; ++links) {  // the kernel's own limit
        std::error_code error;
        if (!std::filesystem::is_symlink(at, error)) return target = at.string(), true;
        const std::filesystem::path to = std::filesystem::read_symlink(at, error);
        if (error) return errno = error.value(), false;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return errno = ELOOP, false;
}

bool resolve(const char* out, Destination& d) {
    if (out == nullptr || std::strcmp(out, "-") == 0) return d.kind = Destination::Stdout, true;
    struct stat info;
    if (stat(out, &info) != 0) {
        if (errno != ENOENT) return false;  // a loop of links: refused with the system's reason
        // A new file: as the file system would create it.
        const mode_t mask = umask(0);
        umask(mask);
        d = {Destination::File, "", mode_t(0666 & ~mask)};
        return new_file_path(out, d.path);
    }
    if (S_ISDIR(info.st_mode)) return errno = EISDIR, false;
    if (!S_ISREG(info.st_mode)) return d = {Destination::Device, out}, true;
    char resolved[PATH_MAX];
    // Permissions only: a printout replacing a set-user-ID file must not become one.
    d = {Destination::File, realpath(out, resolved) != nullptr ? resolved : out, mode_t(info.st_mode & 0777)};
    return true;
}

// A temporary file beside target, with the permissions the file gets.
bool create_beside(const Destination& d, TempFile& temp) {
    const std::filesystem::path target(d.path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    return temp.create(folder) && fchmod(temp.fd(), d.mode) == 0;
}

std::string temp_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int deliver(const Destination& d, const std::string& target, std::string_view text) {
    if (d.kind == Destination::Stdout) return write_stdout(text);
    if (d.kind == Destination::Device) {
        const int fd = open(d.path.c_str(), O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && write_fd(fd, text);
        const int cause = errno;
        if (fd >= 0 && close(fd) != 0 && ok) return report_failure("write", target, kWriteFailed);
        errno = cause;
        return ok ? kOk : report_failure("write", target, kWriteFailed);
    }
    TempFile temp;
    if (!create_beside(d, temp) || !write_fd(temp.fd(), text) || !temp.keep_as(d.path))
        return report_failure("write", target, kWriteFailed);
    return kOk;
}

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path != nullptr ? path : "/usr/bin:/bin"; !rest.empty();) {
        const size_t end = std::min(rest.find(':'), rest.size());
        const std::string file = std::string(rest.substr(0, end)) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// The pager's command line; empty for none.
std::string pager_command() {
    if (const char* pager = std::getenv("PAGER")) return std::string(pager) == "cat" ? "" : pager;
    return on_path("less") ? "less -FRX" : "";
}

// Messages about the input held back while the pager has the terminal; said once it has quit.
std::string g_held;

void say_held() {
    if (g_held.empty()) return;
    std::fputs(g_held.c_str(), stderr);
    g_held.clear();
}

// The pager's words when the command is a plain command line (words, blanks, no quoting,
// redirection or other shell syntax), which then runs without a shell, so that a failed start
// tells why; empty for one the shell must run.
std::vector<std::string> plain_words(const std::string& command) {
    if (command.find_first_of("\"'\\$`|&;<>()*?[]{}~=#!\n") != std::string::npos) return {};
    std::vector<std::string> words;
    for (size_t at = 0; (at = command.find_first_not_of(" \t", at)) != std::string::npos;) {
        const size_t end = std::min(command.find_first_of(" \t", at), command.size());
        words.push_back(command.substr(at, end - at));
        at = end;
    }
    return words;
}

// In the pager's process: its standard input from in, then the command; the errno of a failed
// start goes into status (closed on a successful exec).
[[noreturn]] void exec_pager(const std::string& command, int in, int status) {
    dup2(in, STDIN_FILENO);
    std::vector<std::string> words = plain_words(command);
    if (words.empty()) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    } else {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
    }
    const int cause = errno;
    [[maybe_unused]] const ssize_t told = write(status, &cause, sizeof cause);
    _exit(127);
}

// Standard output into a pipe to the pager. A pager that cannot start (not found, not executable)
// is named once with the reason, and the output goes to the terminal directly.
void start_pager() {
    g_page = false;
    const std::string command = pager_command();
    int ends[2], status[2];
    if (command.empty() || pipe2(ends, O_CLOEXEC) != 0) return say_held();
    if (pipe2(status, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return say_held();
    }
    const pid_t child = fork();
    if (child == 0) exec_pager(command, ends[0], status[1]);
    close(status[1]);
    int cause = 0;
    ssize_t n;
    while ((n = read(status[0], &cause, sizeof cause)) < 0 && errno == EINTR) {
    }
    close(status[0]);
    const bool started = child > 0 && n == 0;  // the exec closed the status pipe unwritten
    if (started && dup2(ends[1], STDOUT_FILENO) >= 0) g_pager = child;
    close(ends[0]);
    close(ends[1]);
    if (child > 0 && !started)
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    if (!started) {
        errno = child < 0 ? errno : cause;
        std::fprintf(stderr, "kdsprint: cannot start the pager %s: %s; writing to the terminal directly\n",
                     shown_name(command).c_str(), std::strerror(errno));
    }
    if (g_pager == 0) say_held();
}

}  // namespace

void page_standard_output() { g_page = isatty(STDOUT_FILENO) == 1; }

void output_setup() {
    std::signal(SIGPIPE, SIG_DFL);  // a reader that closes the pipe ends the command as it ends others
    std::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write instead of ending the command
    for (int signal : kEndingSignals) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            std::signal(signal, remove_temp_and_end);
    }
}
#endif

std::string escaped_name(std::string_view name) {
    std::string shown;
    for (char c : name) {
        if (uint8_t(c) >= 0x20 && c != 0x7F) {
            shown += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(uint8_t(c)));
        shown += escape;
    }
    return shown;
}

std::string shown_name(std::string_view name) { return "'" + escaped_name(name) + "'"; }

int report_failure(const char* what, const std::string& shown, int status) {
    const int cause = errno;
    std::fprintf(stderr, "kdsprint: cannot %s %s", what, shown.c_str());
    if (cause != 0) std::fprintf(stderr, ": %s", std::strerror(cause));
    std::fputc('\n', stderr);
    return status;
}

char* FileText::room(size_t more, size_t most) {
    if (spare() == 0) {
        capacity_ = size_ + std::max(more, std::min(capacity_, most));  // doubles, up to most more
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity_);
        if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
    }
    return bytes_.get() + size_;
}

std::string one_line_end(std::string_view text, std::string_view end) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t at = 0; at < text.size();) {
        const size_t lf = std::min(text.find('\n', at), text.size());
        const size_t stop = lf > at && lf < text.size() && text[lf - 1] == '\r' ? lf - 1 : lf;
        out.append(text.substr(at, stop - at));
        if (lf < text.size()) out.append(end);
        at = lf + 1;
    }
    return out;
}

#ifndef _WIN32
namespace {

// Reads a KDS of at most DTB_MAX_KDS_SIZE bytes; false after a message. A KDS too large or memory
// running out is named as the loader names it, "PATH: file too large".
bool read_kds(int fd, const std::string& name, const std::string& shown, FileText& text) {
    try {
        dtb::LineWatch lines;
        dtb::LineWatch::Fault fault = dtb::LineWatch::kNone;
        if (read_fd(fd, text, DTB_MAX_KDS_SIZE, &lines, &fault)) return true;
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

}  // namespace

bool read_input(const char* path, FileText& text) {
    if (std::strcmp(path, "-") == 0)
        return read_kds(STDIN_FILENO, kStandardInputName, "standard input", text);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return report_failure("open", shown_name(path), false);
    const bool ok = read_kds(fd, path, shown_name(path), text);
    close(fd);
    return ok;
}

int refuse_input_as_output(const char* out, const std::vector<const char*>& inputs) {
    struct stat target, input;
    if (out == nullptr || std::strcmp(out, "-") == 0 || stat(out, &target) != 0) return kOk;
    for (const char* in : inputs) {
        if (std::strcmp(in, "-") == 0 || stat(in, &input) != 0 || input.st_dev != target.st_dev ||
            input.st_ino != target.st_ino)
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
        if (!create_beside(d, temp) || print(temp.name().c_str()) != 1 || !temp.keep_as(d.path))
            return report_failure("write", target, kWriteFailed);
        return kOk;
    }
    FileText text;
    if (!temp.create(temp_folder()))
        return report_failure("create a file in", shown_name(temp_folder()), kWriteFailed);
    errno = 0;
    // The printout is spooled in the temporary folder: a failure there names the folder.
    if (print(temp.name().c_str()) != 1 || lseek(temp.fd(), 0, SEEK_SET) != 0 ||
        !read_fd(temp.fd(), text, SIZE_MAX))
        return report_failure("write a file in", shown_name(temp_folder()), kWriteFailed);
    temp.remove();
    if (code_page == nullptr) return deliver(d, target, text.view());
    const std::string utf8 = to_utf8(text.view(), code_page);
    return deliver(d, target, line_end != nullptr ? one_line_end(utf8, line_end) : utf8);
}

int write_text(const char* out, std::string_view text) {
    return write_printout(out, nullptr, [&](const char* file) {
        FILE* f = std::fopen(file, "wb");
        if (f == nullptr) return 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && written ? 1 : 0;
    });
}

int write_stdout(std::string_view text) {
    if (g_page && !text.empty()) start_pager();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return kOk;
    return report_failure("write", "standard output", kWriteFailed);
}

void input_message(const std::string& line) {
    if (g_page && isatty(STDERR_FILENO) == 1) {
        g_held += "kdsprint: " + line + "\n";
        return;
    }
    std::fprintf(stderr, "kdsprint: %s\n", line.c_str());
}

int close_stdout(int status) {
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const int cause = errno;
    // Standard output closed by the caller fails only when something was to be written there, as
    // with GNU's close_stdout: with -o nothing was.
    const bool closed = std::fclose(stdout) == 0 || (flushed && errno == EBADF);
    wait_for_pager();
    say_held();
    if (status != kOk || (flushed && closed)) return status;
    if (!flushed) errno = cause;
    return report_failure("write", "standard output", kWriteFailed);
}
#endif
