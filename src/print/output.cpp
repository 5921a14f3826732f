/*
 * Collects printout bytes in a heap buffer and writes them to the output file when the buffer
 * would fill, on out_flush, and at close. out_open must come before any append. A failed write is
 * remembered in failed and reported by out_close, which also frees the buffer.
 */
#include "print/output.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "print/print_state.h"

namespace {

OutputFile& out() { return g_print.out; }

void append(const uint8_t* bytes, uint32_t n) {
    if (n == 0) return;
    // Flushing before the bytes would reach the end keeps each copy inside the buffer when n is
    // below its size, which is why out_put_bytes sends at most half a buffer at a time.
    if (out().fill + n >= kOutBufferSize) out_flush();
    std::memcpy(out().buffer + out().fill, bytes, n);
    out().fill += n;
}

}  // namespace

bool out_open(const char* file_name) {
    out() = kClosedOutput;
    int fd = platform::create_output(file_name);
    if (fd < 0) return false;
    auto* buffer = static_cast<uint8_t*>(std::malloc(kOutBufferSize));
    if (buffer == nullptr) {
        platform::close_output(fd);
        return false;
    }
    out().fd = fd;
    out().buffer = buffer;
    return true;
}

void out_flush() {
    if (out().fill == 0) return;
    // After one failed write, later flushes drop their bytes but still empty the buffer, so
    // appends go on and only out_close reports the failure.
    if (!out().failed && !platform::write_all(out().fd, out().buffer, out().fill)) out().failed = true;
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
    if (out().fd >= 0 && platform::close_output(out().fd) != 0) ok = false;
    std::free(out().buffer);
    out() = kClosedOutput;
    return ok;
}
