// The platform functions on Linux: the system calls themselves.
#pragma once
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// The process's umask narrows 0666, and O_CLOEXEC keeps child processes from inheriting the
// descriptor.
inline int create_output(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

// SIGPIPE is blocked for this thread so a closed pipe makes write fail with EPIPE; the SIGPIPE
// this raises stays pending and is taken back with sigtimedwait before the old mask returns,
// unless one was already pending before the call.
inline bool write_all(int fd, const uint8_t* bytes, size_t count) {
    sigset_t pipe_only, old_mask;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
    bool ok = true;
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        // A write interrupted by a signal before writing anything is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // Partial writes are continued from where the previous write stopped.
        bytes += n;
        count -= size_t(n);
    }
    if (!ok && errno == EPIPE && !was_pending) {
        const timespec no_wait = {0, 0};
        sigtimedwait(&pipe_only, nullptr, &no_wait);  // drop the SIGPIPE this write raised
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return ok;
}

inline int close_output(int fd) { return close(fd); }

inline FILE* open_file(const char* path, const char* mode) { return std::fopen(path, mode); }

inline bool modified_time(const char* path, time_t& when) {
    struct stat info = {};
    if (stat(path, &info) != 0) return false;
    when = info.st_mtime;
    return true;
}

inline bool local_time(time_t when, std::tm& local) { return localtime_r(&when, &local) != nullptr; }

inline bool colour_terminal() { return isatty(STDOUT_FILENO) == 1; }

// On Linux, argv already holds the bytes the system passed, so nothing is replaced.
inline void utf8_arguments(int&, char**&) {}

}  // namespace platform
