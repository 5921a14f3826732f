// The print state: everything a print run keeps between two operations. One printout runs at a
// time, so it is one process-global object; the difference printout switches between its two runs
// by saving and restoring the run part of it (line, cursor, keyed record position).
#pragma once
#include <cstdint>

#include "external/dtb.h"
#include "external/langtab.h"

inline constexpr unsigned kLineSize = 128;
// Bytes after the line that whole-word stores may touch; they never reach the printout.
inline constexpr unsigned kLineSlack = 16;
inline constexpr uint32_t kOutBufferSize = 32768;

struct LineBuffer {
    uint8_t bytes[kLineSize + kLineSlack];
    uint8_t length;  // bytes in use; appends beyond kLineSize are dropped
};

struct Cursor {
    const uint16_t* script;
    uint16_t script_size;
    uint16_t position;  // entry of the script; the print item stored there is the current item
    uint16_t repeat_count;
    uint16_t current_index;
};

struct OutputFile {
    int fd;           // -1: closed
    uint8_t* buffer;  // kOutBufferSize bytes while open
    uint32_t fill;
    bool failed;  // a write failed; the entry point reports it
};
inline constexpr OutputFile kClosedOutput = {.fd = -1, .buffer = nullptr, .fill = 0, .failed = false};

struct LanguageTable {
    const char* const* texts[kLanguageCount];
    const char* delta_formats[kLanguageCount];
};

struct PrintState {
    LineBuffer line;
    Cursor cursor;
    uint16_t keyed_position;  // key for tables 83 and 238, walked by item 19
    OutputFile out;
    LanguageTable languages;
    uint8_t system_type;  // telephone system type for amounts; 0 in the shipped library
    // Read buffers of the field printer, cleared and filled by every read (print/read.h): the shared
    // record buffer, the amount buffer (tables 8, 74) and the keyed record buffer (tables 83, 238).
    // Each holds the largest record the database library returns.
    uint8_t record[kMaxRecord];
    uint8_t amount[kMaxRecord];
    uint8_t keyed[kMaxRecord];
};

extern PrintState g_print;

inline uint16_t cursor_item(const Cursor& c) { return c.script[c.position]; }
inline uint16_t current_item() { return cursor_item(g_print.cursor); }
inline uint16_t current_index() { return g_print.cursor.current_index; }
inline void set_current_index(uint16_t i) { g_print.cursor.current_index = i; }
inline uint16_t repeat_count() { return g_print.cursor.repeat_count; }
