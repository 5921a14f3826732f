#include "print/output.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "print/print_state.h"

namespace {

OutputFile& out() { return g_print.out; }

// Writes all bytes; a closed pipe reports EPIPE here instead of killing the host with SIGPIPE.
bool write_all(int fd, const uint8_t* bytes, size_t count) {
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
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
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

void append(const uint8_t* bytes, uint32_t n) {
    if (n == 0) return;
    if (out().fill + n >= kOutBufferSize) out_flush();
    std::memcpy(out().buffer + out().fill, bytes, n);
    out().fill += n;
}

}  // namespace

bool out_open(const char* file_name) {
    out() = kClosedOutput;
    int fd = open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    auto* buffer = static_cast<uint8_t*>(std::malloc(kOutBufferSize));
    if (buffer == nullptr) {
        close(fd);
        return false;
    }
    out().fd = fd;
    out().buffer = buffer;
    return true;
}

void out_flush() {
    if (out().fill == 0) return;
    if (!out().failed && !write_all(out().fd, out().buffer, out().fill)) out().failed = true;
    out().fill = 0;
}

void out_put_line() { append(g_print.line.bytes, g_print.line.length); }

void out_put_byte(uint8_t b) { append(&b, 1); }

// Blocks that need not fit the buffer (the title of the difference printout) go in pieces.
void out_put_bytes(const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        uint32_t n = count < kOutBufferSize / 2 ? count : kOutBufferSize / 2;
        append(bytes, n);
        bytes += n;
        count -= n;
    }
}

bool out_close() {
    out_flush();
    bool ok = !out().failed;
    if (out().fd >= 0 && close(out().fd) != 0) ok = false;
    std::free(out().buffer);
    out() = kClosedOutput;
    return ok;
}
