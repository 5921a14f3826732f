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

// Where the cells of the item line under construction start, noted only while `on`: the walk and
// the views that read a line's cells turn it on; the printout leaves it off and pays one test per
// field. Offsets are in the line buffer.
inline constexpr unsigned kMarksMax = 48;
enum class Mark : uint8_t { Value, Key };  // a value from the KDS; an entry's number or a label
enum class Entity : uint8_t { None, Station, Trunk, Port, Slot, Row };
// Where the header steps put a title or a menu path in the line.
enum class HeadKind : uint8_t {
    Title,
    Number,    // a numbered column's title: "1" ... "16" above the values of one entry
    Path,      // a menu path's label, with the blanks its column pads it to
    LinePath,  // the path beside a title: it stands for everything on its physical line
};
struct HeadSpan {
    HeadKind kind;
    uint8_t row;     // physical line of the header, 0 first
    uint8_t offset;  // in the line buffer
    uint8_t size;
    uint16_t text;  // the step's text and anchor, which find a path's menu
    uint16_t anchor;
};
inline constexpr unsigned kHeadSpansMax = 48;
inline constexpr unsigned kHeadRowsMax = 16;

struct LineMarks {
    bool on;
    uint8_t body;  // where the body starts, after the header steps
    uint8_t span_count;
    uint8_t rows;                   // line ends the header steps printed
    uint8_t row_at[kHeadRowsMax];   // where the physical line after each starts
    HeadSpan spans[kHeadSpansMax];  // the header's titles and paths, in printing order
    uint8_t count;
    uint8_t at[kMarksMax];
    Mark kind[kMarksMax];
    uint64_t stored[kMarksMax];  // per cell: a digest of the records its value was read from
    uint64_t pending;            // the records read since the last cell opened, for the next one
    Entity entity;               // what the row stands for, None when the body printed no row
    uint8_t entity_at;           // the entity's number as printed: offset and size
    uint8_t entity_size;
    uint16_t entity_index;  // station, trunk, slot * 100 + port, slot or entry index
};

// The database read of every record the printout prints (print/read.h).
using RecordRead = int (*)(uint32_t table, uint16_t index1, uint16_t index2, void* buffer);

struct PrintState {
    LineBuffer line;
    Cursor cursor;
    uint16_t keyed_position;  // key for tables 83 and 238, walked by item 19
    LineMarks marks;
    // db_rddtb; while marks are on, a read that also notes the record for the cell being printed
    // (marks_switch): the printout alone pays no test per read.
    RecordRead read;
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
