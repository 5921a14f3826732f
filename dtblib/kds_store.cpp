// The record store of a loaded KDS: sorted entries and their bytes in blocks.
#include <algorithm>
#include <cstring>

#include "kds.h"

namespace dtb {

namespace {
constexpr auto kBefore = [](const auto& a, const auto& b) {
    return a.table != b.table ? a.table < b.table : a.index < b.index;
};
constexpr auto kSame = [](const auto& a, const auto& b) { return a.table == b.table && a.index == b.index; };
}  // namespace

uint32_t RecordStore::store_bytes(const uint8_t* bytes, uint8_t size, uint8_t count) {
    if (block_fill_ + kRecordHead + size > kBlockSize) {
        blocks_.push_back(std::make_unique<uint8_t[]>(kBlockSize));
        block_fill_ = 0;
    }
    uint8_t* to = blocks_.back().get() + block_fill_;
    to[0] = size;
    to[1] = count;
    std::memcpy(to + kRecordHead, bytes, size);
    const uint32_t offset = uint32_t((blocks_.size() - 1) * kBlockSize + block_fill_);
    block_fill_ += uint32_t(kRecordHead + size);
    return offset;
}

void RecordStore::add(uint32_t table, uint32_t index, const uint8_t* bytes, uint8_t size, uint8_t count) {
    entries_.push_back({table, index, store_bytes(bytes, size, count)});
}

void RecordStore::replace(uint32_t table, uint32_t index, const uint8_t* bytes, uint8_t size, uint8_t count) {
    const Entry e{table, index, store_bytes(bytes, size, count)};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), e, kBefore);
    if (at != entries_.end() && kSame(*at, e)) {
        at->offset = e.offset;
    } else {
        entries_.insert(at, e);
    }
    index_tables();
}

// Buckets the entries by table, then sorts each table's entries unless they came in order: files
// list a table's records together far more often than all tables in order.
void RecordStore::sort_by_table() {
    const auto bucket = [](uint32_t table) { return std::min(table, kDenseTables); };
    std::vector<uint32_t> next(kDenseTables + 2, 0);
    for (const Entry& e : entries_) ++next[bucket(e.table) + 1];
    for (uint32_t t = 0; t <= kDenseTables; ++t) next[t + 1] += next[t];
    std::vector<Entry> sorted(entries_.size());
    for (const Entry& e : entries_) sorted[next[bucket(e.table)]++] = e;
    entries_.swap(sorted);
    for (uint32_t t = 0, first = 0; t <= kDenseTables; first = next[t++]) {
        const auto from = entries_.begin() + first, to = entries_.begin() + next[t];
        if (!std::is_sorted(from, to, kBefore)) std::sort(from, to, kBefore);
    }
}

// Plans slots for a table whose index pairs fill at least two thirds of their rectangle, or for a
// sparse one while the store's slots for sparse tables stay within kSparseSlots: a few sparse
// tables, such as the per-station lists of sub-entries, are read cell by cell. Returns the number
// of slots, 0 for a table that is searched or has no records.
uint64_t RecordStore::plan_slots(uint32_t table, uint32_t& sparse) {
    const Entry* first = entries_.data() + table_start_[table];
    const Entry* last = entries_.data() + table_start_[table + 1];
    Lookup& l = lookup_[table];
    if (first == last) {
        l.slots = kNoRecord;
        return 0;
    }
    uint32_t low1 = 0xFFFF, high1 = 0, low2 = 0xFFFF, high2 = 0;
    for (const Entry* e = first; e != last; ++e) {
        low1 = std::min(low1, e->index >> 16), high1 = std::max(high1, e->index >> 16);
        low2 = std::min(low2, e->index & 0xFFFF), high2 = std::max(high2, e->index & 0xFFFF);
    }
    const uint64_t span1 = high1 - low1 + 1, span2 = high2 - low2 + 1, count = uint64_t(last - first);
    const uint64_t size = span1 * span2;
    if (size > count + count / 2 + 16) {
        if (size > kSparseSlots - sparse) return 0;
        sparse += uint32_t(size);
    }
    l.first1 = uint16_t(low1), l.first2 = uint16_t(low2);
    l.span1 = uint32_t(span1), l.span2 = uint32_t(span2);
    return size;
}

// Puts the offsets of a planned table's records into its slots.
void RecordStore::fill_slots(uint32_t table, uint32_t* slots) {
    Lookup& l = lookup_[table];
    l.slots = slots;
    const Entry* last = entries_.data() + table_start_[table + 1];
    for (const Entry* e = entries_.data() + table_start_[table]; e != last; ++e)
        slots[((e->index >> 16) - l.first1) * l.span2 + (e->index & 0xFFFF) - l.first2] = e->offset;
}

bool RecordStore::finish() {
    if (!std::is_sorted(entries_.begin(), entries_.end(), kBefore)) sort_by_table();
    entries_.shrink_to_fit();
    if (std::adjacent_find(entries_.begin(), entries_.end(), kSame) != entries_.end()) return false;
    index_tables();
    return true;
}

void RecordStore::index_tables() {
    const auto bucket = [](const Entry& e, uint32_t t) { return std::min(e.table, kDenseTables) < t; };
    table_start_.assign(kDenseTables + 2, 0);
    for (uint32_t t = 0; t <= kDenseTables + 1; ++t)
        table_start_[t] =
            uint32_t(std::lower_bound(entries_.begin(), entries_.end(), t, bucket) - entries_.begin());
    lookup_.fill(Lookup{});
    // Sizes first, so that the slots take one allocation of their final size.
    std::array<uint64_t, kDenseTables> sizes{};
    uint64_t total = 0;
    uint32_t sparse = 0;
    for (uint32_t t = 0; t < kDenseTables; ++t) total += sizes[t] = plan_slots(t, sparse);
    slots_ = std::vector<uint32_t>(total, kNoSlots);
    for (uint64_t t = 0, start = 0; t < kDenseTables; start += sizes[t++])
        if (sizes[t] != 0) fill_slots(t, slots_.data() + start);
}

std::pair<const RecordStore::Entry*, const RecordStore::Entry*> RecordStore::table_range(
    uint32_t table) const {
    const Entry* all = entries_.data();
    if (table_start_.empty()) return {all, all};
    if (table < kDenseTables) return {all + table_start_[table], all + table_start_[table + 1]};
    const Entry* big = all + table_start_[kDenseTables];
    const Entry* first = std::lower_bound(big, all + entries_.size(), table,
                                          [](const Entry& e, uint32_t t) { return e.table < t; });
    const Entry* last = std::upper_bound(first, all + entries_.size(), table,
                                         [](uint32_t t, const Entry& e) { return t < e.table; });
    return {first, last};
}

RecordStore::View RecordStore::search(uint32_t table, uint32_t index) const {
    auto [first, last] = table_range(table);
    const Entry* e =
        std::lower_bound(first, last, index, [](const Entry& e, uint32_t i) { return e.index < i; });
    if (e == last || e->index != index) return {nullptr, 0, 0};
    return view(e->offset);
}

}  // namespace dtb
