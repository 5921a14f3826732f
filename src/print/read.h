// The print library's reads of the database library. A read may report more bytes than the library
// stores; every read therefore clears the bytes it can fill first, so that a rendering reaching past
// the stored bytes sees zero bytes and never what an earlier read left (of this KDS or another, in
// this printout or an earlier one, in this run or the other run of a difference printout).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "external/dtb.h"
#include "print/print_state.h"

// Clears N bytes in blocks of 64, which the compiler writes as a few vector stores: one larger
// memset becomes a library call or a string store, several times the instructions of a read.
template <std::size_t N>
void clear_bytes(uint8_t* bytes) {
    if constexpr (N > 64) {
        std::memset(bytes, 0, 64);
        clear_bytes<N - 64>(bytes + 64);
    } else {
        std::memset(bytes, 0, N);
    }
}

// Reads the record of table at index1, index2 into buffer; returns the read count, 0 when absent.
// While marks are on, the record goes into the digest of the cell being printed (g_print.read).
template <std::size_t N>
uint8_t read_record(uint32_t table, uint16_t index1, uint16_t index2, uint8_t (&buffer)[N]) {
    static_assert(N >= kMaxRecord, "a read buffer holds the largest record");
    clear_bytes<N>(buffer);
    return uint8_t(g_print.read(table, index1, index2, buffer));
}

// First field of record n of table 577, the feature flags; 0 when absent.
inline uint16_t feature_flag(uint16_t n) {
    uint8_t record[kMaxRecord];
    if (read_record(577, n, kNoIndex, record) == 0) return 0;
    return field16(record, 0);
}

// Reads the keyed record of table (83 or 238) at the keyed record position: the buffer names the
// key in its first two words (the position, then kKeyedMark), the rest is cleared.
inline uint8_t read_keyed(uint32_t table, uint8_t (&buffer)[kMaxRecord]) {
    clear_bytes<kMaxRecord>(buffer);
    buffer[0] = uint8_t(g_print.keyed_position);
    buffer[1] = uint8_t(g_print.keyed_position >> 8);
    buffer[2] = uint8_t(kKeyedMark);
    buffer[3] = uint8_t(kKeyedMark >> 8);
    return uint8_t(g_print.read(table, kNoIndex, kNoIndex, buffer));
}
