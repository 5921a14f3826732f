// The parts of the difference printout that its tests reach: run states, heading memory, the
// changes view, dates and an entry point whose run state allocation a test can make fail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kdsprint.h"
#include "print/print_state.h"

// Everything of a print run that lasts from one item line to the next. The whole line buffer is
// kept, so that item lines of 120 columns and their line end compare and print whole.
struct RunState {
    LineBuffer line;
    Cursor cursor;
    uint16_t keyed_position;
    LineMarks marks;  // while g_print.marks.on: the cells of line, when the step before printed it
};

// The bytes of a line in use; a length past the buffer counts only what the buffer holds.
inline unsigned line_size(const LineBuffer& line) {
    return line.length < kLineSize ? line.length : kLineSize;
}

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

// The changes view: both runs' differing lines, marked "- " (first KDS) and "+ " (second KDS).
// A heading group is the run of heading lines at consecutive script positions; all of its lines are
// kept, up to kGroupLinesMax (more than any group of the print scripts holds).
inline constexpr uint8_t kGroupLinesMax = 32;

struct HeadingEntry {
    LineBuffer line;
    uint16_t position;  // in the script
    uint16_t index;
};

struct HeadingGroup {
    HeadingEntry entries[kGroupLinesMax];
    uint8_t count;
    uint8_t shown;  // entries already written, as headings or as changes themselves
    bool opened;    // the empty line before the group is written
    uint16_t last;  // script position of the group's last heading line
};

struct ChangesView {
    bool mark;   // a line of '^' under the changed cells of a pair
    bool color;  // terminal colours
    HeadingGroup headings;
    uint8_t line_end[2];  // the second KDS's line end: CR LF or LF
    uint8_t line_end_size;
    KdsChangeCounts counts;
};

// Starts the view; its lines end as the selected KDS says.
void changes_begin(ChangesView& view);
void changes_put_line_end(const ChangesView& view);
// Which run is behind the other in the changes view: below 0 the first, above 0 the second, 0 when
// both stand at the same entry. Script position first: a list that ends at another index in each
// run must not send the run that ended it lower through the following items.
int changes_behind(const RunState& first, const RunState& second);
// Keeps the second run's line when it is a heading line: an item of column titles and line ends,
// or one that prints nothing. A group runs over consecutive script positions.
void changes_note(ChangesView& view, const RunState& second);
// An entry of both runs: written as a "- " and "+ " pair unless the lines differ at most in their
// line end style.
void changes_compare(ChangesView& view, const RunState& first, const RunState& second);
void changes_added(ChangesView& view, const RunState& second);
void changes_removed(ChangesView& view, const RunState& first);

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

// What one run of the lock-step writes: the second KDS's new and changed lines under their headings,
// or the changes view.
enum class DeltaView : uint8_t { Exact, Changes };
// options as PrintDeltaKDSWith takes them.
int print_delta_options_using(RunStateAllocator allocate, int mode, void* kds1, void* kds2, const char* name1,
                              const char* name2, const char* out_name, const KdsDeltaOptions& options,
                              KdsChangeCounts* counts);
// counts, when not null, receives what the view found.
int print_delta_view_using(RunStateAllocator allocate, DeltaView view, int mode, void* kds1, void* kds2,
                           const char* name1, const char* name2, const char* out_name,
                           KdsChangeCounts* counts);
