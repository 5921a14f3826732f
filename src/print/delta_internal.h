// The parts of the difference printout that its tests reach: run states, heading memory, dates
// and an entry point whose run state allocation a test can make fail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "print/print_state.h"

// Everything of a print run that lasts from one item line to the next. The whole line buffer is
// kept, so that item lines of 120 columns and their line end compare and print whole.
struct RunState {
    LineBuffer line;
    Cursor cursor;
    uint16_t keyed_position;
};

void run_save(RunState& state);
void run_restore(const RunState& state);

inline constexpr uint8_t kHeadingLinesMax = 10;
inline constexpr uint16_t kNoItem = 0xFFFF;

// The heading lines that the second run printed last, repeated before its next written line.
struct HeadingMemory {
    LineBuffer lines[kHeadingLinesMax];
    uint8_t count;
    uint16_t mark;  // the item after the last remembered heading line, or kNoItem
};

// Remembers the second run's line when its item is a heading item, up to kHeadingLinesMax lines;
// a new group starts at index 0 of a heading item whose predecessor item is not one.
void heading_note(HeadingMemory& headings, const RunState& second);
// Writes the second run's line, preceded by CR LF and the remembered headings when it is the first
// line of the item after them.
void write_second_line(HeadingMemory& headings, const RunState& second);

struct DateTimeTexts {
    char date[32];  // "%d.%02d.%d": day, month, year
    char time[32];  // "%d:%02d": hour, minute
};
// Shown for a file whose modification time cannot be read.
inline constexpr DateTimeTexts kUnknownDateTime = {"--.--.----", "--:--"};

// Local date and time of the file's modification; the texts stay as they are when it cannot be read.
void file_date_time(const char* file_name, DateTimeTexts& texts);
void now_date_time(DateTimeTexts& texts);

// The title format is used when it holds exactly six "%s" and otherwise only "%%".
bool title_format_valid(const char* format);

using RunStateAllocator = void* (*)(size_t size);  // std::malloc; memory is released with std::free
int print_delta_kds_using(RunStateAllocator allocate, int mode, void* kds1, void* kds2, const char* name1,
                          const char* name2, const char* out_name);
