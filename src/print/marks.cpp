#include "print/marks.h"

#include <algorithm>

namespace {

// FNV-1a, 64 bits: enough to tell stored values apart, cheap enough to run on every field read.
constexpr uint64_t kDigestSeed = 0xCBF29CE484222325u;
void mix(uint64_t& h, const uint8_t* bytes, unsigned n) {
    for (unsigned i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001B3u;
}
void mix_number(uint64_t& h, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    mix(h, b, 4);
}

// A field that prints nothing still opens a cell: an empty one, where the next starts. A key mark
// counts only after a value, and not where a cell starts already: the entry's own number at the
// start of a row is the part before its first value anyway.
void note_cell_at(Mark kind, uint8_t at) {
    LineMarks& m = g_print.marks;
    if (kind == Mark::Key && (m.count == 0 || m.kind[m.count - 1] == Mark::Key || m.at[m.count - 1] == at))
        return;
    if (m.count >= kMarksMax) return;
    m.at[m.count] = at;
    m.stored[m.count] = m.pending;  // a printer may read a value's record before its cell opens
    m.pending = 0;
    m.kind[m.count++] = kind;
}

}  // namespace

void note_cell(Mark kind) { note_cell_at(kind, g_print.line.length); }

// The first entity of a row names it: a row of two entries stands for its first.
void note_entity(Entity entity, uint16_t index, uint8_t at) {
    LineMarks& m = g_print.marks;
    if (m.entity != Entity::None) return;
    m.entity = entity;
    m.entity_index = index;
    m.entity_at = at;
    m.entity_size = uint8_t(g_print.line.length - at);
}

namespace {

// The printout's language (table 10, entry 0) is read for every text it prints: it says how a value
// shows, not what it is.
constexpr uint32_t kLanguageTable = 10;
// A call number (table 56) read for a value names the station the value refers to: the value is
// that station, whatever its number, so the read counts by its index alone.
constexpr uint32_t kCallNumberTable = 56;

// A record goes into the digest of the cell open while it is read and into that of the next cell
// to open: printers read before or after they open a value's cell. A digest shared so may change
// with a neighbour's record; what shows in the cell tells them apart. A read may report more bytes
// than the largest record: the buffer holds kMaxRecord of them.
void note_read(uint32_t table, uint16_t index1, uint16_t index2, const uint8_t* bytes, uint8_t count) {
    LineMarks& m = g_print.marks;
    if (table == kLanguageTable && index1 == 0) return;
    const auto into = [&](uint64_t& h) {
        if (h == 0) h = kDigestSeed;
        mix_number(h, table);
        mix_number(h, uint32_t(index1) << 16 | index2);
        if (table == kCallNumberTable) return;
        mix_number(h, count);
        mix(h, bytes, std::min<unsigned>(count, kMaxRecord));
    };
    into(m.pending);
    if (m.count > 0) into(m.stored[m.count - 1]);
}

// db_rddtb, and the record into the digests. A keyed read names its record by the position in the
// buffer's first word, which the read overwrites.
int noting_read(uint32_t table, uint16_t index1, uint16_t index2, void* buffer) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    const uint16_t named = index1 == kNoIndex && field16(bytes, 2) == kKeyedMark ? field16(bytes, 0) : index1;
    const int result = db_rddtb(table, index1, index2, buffer);
    note_read(table, named, index2, bytes, uint8_t(result));
    return result;
}

}  // namespace

void marks_switch(bool on) {
    g_print.marks.on = on;
    g_print.read = on ? noting_read : db_rddtb;
}

void note_unmark() {
    LineMarks& m = g_print.marks;
    if (m.count == 0) return;
    --m.count;
    if (m.count == 0 || m.stored[m.count] == 0) return;
    uint64_t& h = m.stored[m.count - 1];
    if (h == 0) h = kDigestSeed;
    mix_number(h, uint32_t(m.stored[m.count] ^ (m.stored[m.count] >> 32)));
}

// Bytes the line dropped (past kLineSize) hold no span.
void note_head(HeadKind kind, uint8_t at, uint8_t size, uint16_t text, uint16_t anchor) {
    LineMarks& m = g_print.marks;
    if (!m.on || at >= kLineSize || m.span_count >= kHeadSpansMax) return;
    m.spans[m.span_count++] = {kind, m.rows, at, uint8_t(std::min<unsigned>(size, kLineSize - at)),
                               text, anchor};
}

void note_head_row() {
    LineMarks& m = g_print.marks;
    if (!m.on || m.rows >= kHeadRowsMax) return;
    m.row_at[m.rows++] = std::min<uint8_t>(g_print.line.length, kLineSize);
}

void marks_clear() {
    LineMarks& m = g_print.marks;
    m.body = 0;
    m.span_count = 0;
    m.rows = 0;
    m.pending = 0;
    m.count = 0;
    m.entity = Entity::None;
    m.entity_at = m.entity_size = 0;
    m.entity_index = 0;
}

void note_entry_number(uint16_t row, uint8_t at) {
    note_entity(Entity::Row, row, at);
    note_cell_at(Mark::Key, at);
}
