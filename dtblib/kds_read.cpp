// The read operations: every call addresses the KDS that set_db_ptr selected last.
#include <cstring>
#include <memory>

#include "dtblib.h"
#include "external/dtb.h"
#include "kds.h"

namespace {

const dtb::Kds kNothing;                 // what reads see while no KDS is selected
const dtb::Kds* g_selected = &kNothing;  // never null: a read needs no test for it

// Copies size bytes, at most kMaxRecord, in a few word moves and no library call: two moves of one
// width, the second overlapping the first where size is not twice the width, or for larger records
// whole words and a last one that overlaps its neighbour. Two bytes, the size of most records read,
// come first; only the larger records need the cut to the reader's buffer.
template <unsigned Width>
[[gnu::always_inline]] inline void copy_pair(uint8_t* to, const uint8_t* from, unsigned size) {
    std::memcpy(to, from, Width);
    std::memcpy(to + size - Width, from + size - Width, Width);
}

[[gnu::always_inline]] inline void copy_payload(uint8_t* to, const uint8_t* from, unsigned size) {
    if (size == 2) {
        std::memcpy(to, from, 2);
    } else if (size < 4) {
        if (size == 3) copy_pair<2>(to, from, size);
        if (size == 1) to[0] = from[0];
    } else if (size < 8) {
        copy_pair<4>(to, from, size);
    } else if (size <= 16) {
        copy_pair<8>(to, from, size);
    } else {
        size = size < kMaxRecord ? size : kMaxRecord;
        for (unsigned i = 0; i + 16 < size; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    }
}

// A stored record into buffer; returns its read count.
[[gnu::always_inline]] inline uint8_t deliver(const dtb::RecordStore::View& r, void* buffer) {
    if (r.count == 0) return 0;
    copy_payload(static_cast<uint8_t*>(buffer), r.bytes, r.size);
    return r.count;
}

// A keyed read names its key in the caller's buffer: word 0 the key position, word 1 kKeyedMark;
// without the mark, or in a table without keyed records, it reads the record without indexes.
int read_unindexed(const dtb::Kds& kds, uint32_t table, void* buffer) {
    uint16_t words[2];
    std::memcpy(words, buffer, sizeof words);
    if (kds.keyed.has_table(table) && words[1] == kKeyedMark)
        return deliver(kds.keyed.locate(table, words[0]), buffer);
    return deliver(kds.records.search(table, dtb::record_index(kNoIndex, kNoIndex)), buffer);
}

// The reads that miss a slot stay out of db_rddtb, so that a read of a slot saves no registers:
// a read without indexes that may be keyed, a record of a searched table, or none at all. Its
// parameters are db_rddtb's, so that db_rddtb passes them on unmoved.
[[gnu::noinline]] int read_without_slot(uint32_t table, uint16_t index1, uint16_t index2, void* buffer) {
    const dtb::Kds& kds = *g_selected;
    if ((index1 & index2) == kNoIndex && kds.keyed.may_have(table)) return read_unindexed(kds, table, buffer);
    if (kds.records.direct(table)) return 0;
    return deliver(kds.records.search(table, dtb::record_index(index1, index2)), buffer);
}

}  // namespace

extern "C" {

void set_db_ptr(void* kds) { g_selected = kds != nullptr ? static_cast<const dtb::Kds*>(kds) : &kNothing; }

// Copies the stored payload only; a count=N record may report more bytes than it stores.
int db_rddtb(uint32_t table, uint16_t index1, uint16_t index2, void* buffer) {
    if (buffer == nullptr) return 0;
    const dtb::Kds& kds = *g_selected;
    const uint8_t* stored = kds.records.slot(table, index1, index2);
    if (stored == nullptr) return read_without_slot(table, index1, index2, buffer);
    const dtb::RecordStore::View r = dtb::RecordStore::view(stored);  // a slot's count is never 0
    copy_payload(static_cast<uint8_t*>(buffer), r.bytes, r.size);
    return r.count;
}

int db_rddtb_country_code(void) { return g_selected->country; }

uint8_t db_rddtb_device_typ(uint16_t index) {
    auto it = g_selected->devices.find(index);
    return it == g_selected->devices.end() ? 0xFF : it->second;
}

int db_calc_phy_to_log_port(uint8_t slot, uint8_t first, uint8_t second, uint16_t result[2]) {
    if (result == nullptr) return 0;
    auto it = g_selected->ports.find(dtb::port_key(slot, first, second));
    if (it == g_selected->ports.end()) return 0;
    result[0] = it->second.valid ? 1 : 0;
    result[1] = it->second.logical;
    return 1;
}

int db_calc_slot_relport_phyport(uint8_t slot, uint8_t relport, uint16_t result[2]) {
    if (result == nullptr) return 0;
    result[0] = 0xFFFF;
    auto it = g_selected->phyports.find(dtb::phyport_key(slot, relport));
    if (it == g_selected->phyports.end()) return 0;
    result[0] = it->second;
    return 1;
}

// Takes the KDS back from the loader's hands; a selected KDS is deselected so that no read
// reaches freed memory.
void dtb_close(void* kds) {
    if (kds == nullptr) return;
    if (g_selected == kds) g_selected = &kNothing;
    std::unique_ptr<dtb::Kds> owned(static_cast<dtb::Kds*>(kds));
}

void dtb_count(const void* kds, struct dtb_counts* counts) {
    if (counts == nullptr) return;
    *counts = dtb_counts{};
    if (kds == nullptr) return;
    const auto& k = *static_cast<const dtb::Kds*>(kds);
    *counts = {k.records.size(), k.keyed.size(),    k.devices.size(),
               k.ports.size(),   k.phyports.size(), k.country};
}

}  // extern "C"
