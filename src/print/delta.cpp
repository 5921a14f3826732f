// The difference printout: two print runs in lock-step, one per KDS. The lock-step drives one of
// two views: the second run's lines that the first run has no equal for, under their headings, or
// the changes view (delta_changes.cpp), which shows both sides.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "external/dtb.h"
#include "platform/platform.h"
#include "print/delta.h"
#include "print/delta_internal.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/output.h"
#include "print/print_state.h"
#include "print/run.h"
#include "text/language.h"

namespace {

// Used when the language's title format is not six "%s" and literal text.
constexpr char kFallbackTitleFormat[] = "%s %s %s / %s %s %s";
constexpr unsigned kTitleTexts = 6;

constexpr bool format_valid(const char* format) {
    unsigned strings = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == 's') {
            ++strings;
        } else if (*p != '%') {
            return false;  // another conversion, or a '%' that ends the format
        }
    }
    return strings == kTitleTexts;
}
static_assert(format_valid(kFallbackTitleFormat));

// One of the two print runs: its state between steps, its KDS and whether its script goes on.
struct Run {
    RunState* state;
    void* kds;
    bool more;
};

struct Delta {
    Run first;
    Run second;
    DeltaView view;
    HeadingMemory headings;  // of the exact view
    KdsChangeCounts found;   // of the exact view: what it wrote and what it passed over
    ChangesView changes;
};

bool lines_equal(const LineBuffer& a, const LineBuffer& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, line_size(a)) == 0;
}

void put_chars(const char* text, size_t count) {
    out_put_bytes(reinterpret_cast<const uint8_t*>(text), uint32_t(count));
}

void put_text(const char* text) { put_chars(text, std::strlen(text)); }

// A text of the title (a file name, a date, a time): control characters print as '?', as in record
// text, since a host passes whatever names its files have.
void put_title_text(const char* text) {
    for (; *text != '\0'; ++text) out_put_byte(record_char(uint8_t(*text)));
}

void put_line(const LineBuffer& line) { out_put_bytes(line.bytes, line_size(line)); }

// Bytes that the difference printout writes itself end their lines with CR LF, whatever the KDS says.
void put_crlf() {
    out_put_byte(13);
    out_put_byte(10);
}

// Written straight into the output buffer, so that names of any length are kept whole.
void put_title(const char* format, const char* const (&texts)[kTitleTexts]) {
    if (!title_format_valid(format)) format = kFallbackTitleFormat;
    unsigned next = 0;
    const char* literal = format;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        put_chars(literal, size_t(p - literal));
        ++p;
        if (*p == 's') {
            put_title_text(texts[next++]);
        } else {
            put_chars(p, 1);  // "%%"
        }
        literal = p + 1;
    }
    put_text(literal);
}

void date_time_at(time_t when, DateTimeTexts& texts) {
    tm local = {};
    if (!platform::local_time(when, local)) return;
    std::snprintf(texts.date, sizeof texts.date, "%d.%02d.%ld", local.tm_mday, local.tm_mon + 1,
                  long(local.tm_year) + 1900);
    std::snprintf(texts.time, sizeof texts.time, "%d:%02d", local.tm_hour, local.tm_min);
}

// Each step of a run selects its KDS first: reads, line ends and texts follow that run's KDS.
void run_begin(Run& run, int mode) {
    script_setup(mode);
    set_db_ptr(run.kds);
    run_start();
    run_save(*run.state);
}

// One step of a run between two turns of the other: its state in, its KDS selected, its state out.
template <typename Step>
void run_step(Run& run, Step step) {
    run_restore(*run.state);
    set_db_ptr(run.kds);
    step();
    run_save(*run.state);
}

void run_print(Run& run) { run_step(run, print_item_line); }

void run_advance(Run& run) {
    run_step(run, [&run] { run.more = cursor_advance(); });
}

void run_advance_print(Run& run) {
    run_step(run, [&run] {
        run.more = cursor_advance();
        print_item_line();
    });
}

// The first item lines of both runs; the exact view writes no headings before them.
void first_lines(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact:
            if (lines_equal(d.first.state->line, d.second.state->line)) return;
            put_line(d.second.state->line);
            ++d.found.changed;
            return;
        case DeltaView::Changes: changes_compare(d.changes, *d.first.state, *d.second.state); return;
    }
}

void second_printed(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact: heading_note(d.headings, *d.second.state); return;
        case DeltaView::Changes: changes_note(d.changes, *d.second.state); return;
    }
}

// An entry only the first KDS has, about to be passed over.
void first_passed(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact: ++d.found.removed; return;
        case DeltaView::Changes: changes_removed(d.changes, *d.first.state); return;
    }
}

// The second run's line printed in a catch-up. Only the changes view keeps heading lines from there:
// each place of the second run is printed once, in a pass or in a catch-up.
void second_caught_up(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact: return;
        case DeltaView::Changes: changes_note(d.changes, *d.second.state); return;
    }
}

// An entry only the second KDS has, about to be passed over.
void second_passed(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact:
            write_second_line(d.headings, *d.second.state);
            ++d.found.added;
            return;
        case DeltaView::Changes: changes_added(d.changes, *d.second.state); return;
    }
}

// The lines of both runs at one entry. The exact view compares a run that has ended by its last
// line again; in the changes view that line is already written or matched, and the other run's
// line stands alone.
void entry_lines(Delta& d) {
    switch (d.view) {
        case DeltaView::Exact:
            if (lines_equal(d.first.state->line, d.second.state->line)) return;
            write_second_line(d.headings, *d.second.state);
            ++d.found.changed;
            return;
        case DeltaView::Changes:
            if (!d.first.more) return changes_added(d.changes, *d.second.state);
            if (!d.second.more) return changes_removed(d.changes, *d.first.state);
            changes_compare(d.changes, *d.first.state, *d.second.state);
            return;
    }
}

// The line ends that the difference printout writes itself: CR LF in the exact view.
void put_line_end(const Delta& d) {
    switch (d.view) {
        case DeltaView::Exact: put_crlf(); return;
        case DeltaView::Changes: changes_put_line_end(d.changes); return;
    }
}

// Which run is behind the other: below 0 the first, above 0 the second, 0 neither. The exact view
// goes by the current index alone.
int behind(const Delta& d) {
    if (d.view == DeltaView::Changes) return changes_behind(*d.first.state, *d.second.state);
    return int(d.first.state->cursor.current_index) - int(d.second.state->cursor.current_index);
}

// Runs at the same place stand for the same entry: a run behind moves on past entries that only its
// KDS has.
void catch_up(Delta& d) {
    while (behind(d) != 0 && d.first.more && d.second.more) {
        while (behind(d) < 0 && d.first.more) {
            first_passed(d);
            run_advance_print(d.first);
        }
        while (behind(d) > 0 && d.second.more) {
            second_passed(d);
            run_advance_print(d.second);
            second_caught_up(d);
        }
    }
}

void delta_pass(Delta& d) {
    run_print(d.first);
    run_print(d.second);
    second_printed(d);
    catch_up(d);
    entry_lines(d);
    run_advance(d.first);
    run_advance(d.second);
}

// The names the title shows: the labels where given, else the file names that date the KDS.
struct TitleNames {
    const char* first;
    const char* second;
};

int print_delta(Delta& d, int mode, const char* name1, const char* name2, const char* out_name,
                TitleNames shown) {
    tzset();  // dates in the time zone the process has now
    DateTimeTexts date1 = kUnknownDateTime, date2 = kUnknownDateTime;
    file_date_time(name1, date1);
    if (name2 != nullptr) {
        file_date_time(name2, date2);
    } else {
        now_date_time(date2);
    }
    if (out_name == nullptr || !out_open(out_name)) return 0;
    // The changes view reads the cells of its lines: which entries show values, which cells changed.
    marks_switch(d.view == DeltaView::Changes);
    marks_clear();
    run_begin(d.first, mode);
    marks_clear();
    run_begin(d.second, mode);
    if (d.view == DeltaView::Changes) changes_begin(d.changes);  // the second KDS is selected
    put_line_end(d);
    const char* const texts[] = {shown.first, date1.date, date1.time, shown.second, date2.date, date2.time};
    put_title(delta_title_format(), texts);  // the second KDS is selected: its language
    put_line_end(d);
    put_line_end(d);
    first_lines(d);
    while (d.first.more || d.second.more) delta_pass(d);
    marks_switch(false);
    return out_close() ? 1 : 0;
}

}  // namespace

void run_save(RunState& state) {
    state.line = g_print.line;
    state.cursor = g_print.cursor;
    state.keyed_position = g_print.keyed_position;
    if (g_print.marks.on) state.marks = g_print.marks;
}

// A step starts with no marks: the line it prints notes its own.
void run_restore(const RunState& state) {
    g_print.line = state.line;
    g_print.cursor = state.cursor;
    g_print.keyed_position = state.keyed_position;
    if (g_print.marks.on) marks_clear();
}

void heading_note(HeadingMemory& headings, const RunState& second) {
    const uint16_t item = cursor_item(second.cursor);
    if (!heading_flag(item)) return;
    if (second.cursor.current_index == 0 && item > 0 && !heading_flag(uint16_t(item - 1))) headings.count = 0;
    if (headings.count >= kHeadingLinesMax) return;
    headings.lines[headings.count++] = second.line;
    headings.mark = uint16_t(item + 1);
}

void write_second_line(HeadingMemory& headings, const RunState& second) {
    if (headings.mark == cursor_item(second.cursor)) {
        put_crlf();
        for (uint8_t i = 0; i < headings.count; ++i) put_line(headings.lines[i]);
        headings.mark = kNoItem;
        headings.count = 0;
    }
    put_line(second.line);
}

// A file that cannot be dated is shown undated: its reason is no failure of the call, and errno
// stays as the caller had it.
void file_date_time(const char* file_name, DateTimeTexts& texts) {
    time_t when = 0;
    const int caller_errno = errno;
    const bool dated = file_name != nullptr && platform::modified_time(file_name, when);
    errno = caller_errno;
    if (dated) date_time_at(when, texts);
}

void now_date_time(DateTimeTexts& texts) {
    const time_t now = std::time(nullptr);
    if (now != time_t(-1)) date_time_at(now, texts);
}

bool title_format_valid(const char* format) { return format != nullptr && format_valid(format); }

int print_delta_view_using(RunStateAllocator allocate, DeltaView view, int mode, void* kds1, void* kds2,
                           const char* name1, const char* name2, const char* out_name,
                           KdsChangeCounts* counts) {
    KdsDeltaOptions options = {};
    options.view = view == DeltaView::Changes ? KDS_DELTA_BOTH : KDS_DELTA_EXACT;
    return print_delta_options_using(allocate, mode, kds1, kds2, name1, name2, out_name, options, counts);
}

int print_delta_options_using(RunStateAllocator allocate, int mode, void* kds1, void* kds2, const char* name1,
                              const char* name2, const char* out_name, const KdsDeltaOptions& options,
                              KdsChangeCounts* counts) {
    if (counts != nullptr) *counts = {};
    auto* first = static_cast<RunState*>(allocate(sizeof(RunState)));
    auto* second = static_cast<RunState*>(allocate(sizeof(RunState)));
    int result = 0;
    if (first != nullptr && second != nullptr) {
        const DeltaView view = options.view == KDS_DELTA_BOTH ? DeltaView::Changes : DeltaView::Exact;
        Delta d = {{first, kds1, true}, {second, kds2, true}, view, {}, {}, {}};
        d.headings.mark = kNoItem;
        d.changes.mark = options.mark != 0;
        d.changes.color = options.color != 0;
        if (name1 == nullptr) name1 = "";
        const TitleNames shown = {options.label1 ? options.label1 : name1, options.label2 ? options.label2
                                                                           : name2        ? name2
                                                                                          : name1};
        result = print_delta(d, mode, name1, name2, out_name, shown);
        if (counts != nullptr) *counts = view == DeltaView::Changes ? d.changes.counts : d.found;
    }
    std::free(first);
    std::free(second);
    return result;
}

int print_delta_kds_using(RunStateAllocator allocate, int mode, void* kds1, void* kds2, const char* name1,
                          const char* name2, const char* out_name) {
    return print_delta_view_using(allocate, DeltaView::Exact, mode, kds1, kds2, name1, name2, out_name,
                                  nullptr);
}

namespace {
void* heap_allocate(size_t size) { return std::malloc(size); }
}  // namespace

int print_delta_kds(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                    const char* out_name) {
    return print_delta_kds_using(heap_allocate, mode, kds1, kds2, name1, name2, out_name);
}

int print_delta_with(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                     const char* out_name, const KdsDeltaOptions& options, KdsChangeCounts* counts) {
    return print_delta_options_using(heap_allocate, mode, kds1, kds2, name1, name2, out_name, options,
                                     counts);
}

int print_changes_kds(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                      const char* out_name, KdsChangeCounts* counts) {
    return print_delta_view_using(heap_allocate, DeltaView::Changes, mode, kds1, kds2, name1, name2, out_name,
                                  counts);
}
