// The record store of a loaded KDS: sorted entries and their bytes in blocks.
#include <algorithm>
#include <cstring>

#include "kds.h"

namespace dtb {

namespace {
constexpr auto kSame = [](const auto& a, const auto& b) { return a.table == b.table && a.index == b.index; };
}  // namespace

bool RecordStore::new_block() {
    if ((blocks_.size() + 1) * uint64_t(kBlockSize) > capacity_) return false;
    blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kBlockSize));
    block_ = blocks_.back().get();
    block_offset_ = uint32_t((blocks_.size() - 1) * kBlockSize);
    block_fill_ = 0;
    return true;
}

bool RecordStore::replace(uint32_t table, uint32_t index, const uint8_t* bytes, uint8_t size, uint8_t count) {
    uint8_t* to = room(size);
    if (to == nullptr) return false;
    std::memcpy(to, bytes, size);
    const Entry e{table, index, seal(size, count)};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), e, before);
    if (at != entries_.end() && kSame(*at, e)) {
        at->offset = e.offset;
    } else {
        entries_.insert(at, e);
    }
    index_tables();
    return true;
}

void RecordStore::add_entry(const Entry& e) {
    (entries_.empty() || before(entries_.back(), e) ? entries_ : strays_).push_back(e);
}

// Buckets the strays by table, then sorts each table's strays unless they came in order: a table
// listed out of place usually lists its own records in order.
void RecordStore::sort_strays() {
    const auto bucket = [](uint32_t table) { return std::min(table, kDenseTables); };
    std::vector<uint32_t> next(kDenseTables + 2, 0);
    for (const Entry& e : strays_) ++next[bucket(e.table) + 1];
    for (uint32_t t = 0; t <= kDenseTables; ++t) next[t + 1] += next[t];
    std::vector<Entry> sorted(strays_.size());
    for (const Entry& e : strays_) sorted[next[bucket(e.table)]++] = e;
    strays_.swap(sorted);
    for (uint32_t t = 0, first = 0; t <= kDenseTables; first = next[t++]) {
        const auto from = strays_.begin() + first, to = strays_.begin() + next[t];
        if (!std::is_sorted(from, to, before)) std::sort(from, to, before);
    }
}

// Files list nearly all records in order: the few added out of order are sorted and merged in
// from the back, in place. The entries between two strays move at once; a stray's place is
// searched from the place of the one after it, as strays mostly come in runs. (std::inplace_merge
// and a std::adjacent_find over all entries make a load of a full-size KDS 4 % and of a large one
// 7 % dearer; a binary search from the first entry, that of a full-size KDS 2.4 %.)
bool RecordStore::merge_strays() {
    sort_strays();
    bool unique = std::adjacent_find(strays_.begin(), strays_.end(), kSame) == strays_.end();
    const size_t kept = entries_.size();
    entries_.resize(kept + strays_.size());
    Entry* const first = entries_.data();
    Entry *in = first + kept, *out = first + entries_.size();
    for (auto stray = strays_.end(); stray != strays_.begin();) {
        --stray;
        // Galloping back from in, then a binary search: the first entry that goes after the stray.
        size_t step = 1;
        while (step <= size_t(in - first) && before(*stray, in[-ptrdiff_t(step)])) step *= 2;
        Entry* const low = in - std::min(step, size_t(in - first));
        Entry* const place = std::upper_bound(low, in - step / 2, *stray, before);
        if (place != first && kSame(place[-1], *stray)) unique = false;
        out -= in - place;
        std::memmove(out, place, size_t(in - place) * sizeof(Entry));
        in = place;
        *--out = *stray;
    }
    strays_ = {};
    return unique;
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
    const uint32_t low1 = first->index >> 16, high1 = last[-1].index >> 16;  // sorted by index
    uint32_t low2 = 0xFFFF, high2 = 0;
    for (const Entry* e = first; e != last; ++e)
        low2 = std::min(low2, e->index & 0xFFFF), high2 = std::max(high2, e->index & 0xFFFF);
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

// Puts a planned table's records into its size slots, null where there is none. Entries sorted by
// index come in the order of their slots: each slot is written once, the empty ones as the walk
// passes them. Two kinds of record stay without a slot, for a read of a slot to copy without a
// test: a record with read count 0, which reads as absent, and the record without indexes of a
// table with keyed records, as a read without indexes may name a keyed record.
void RecordStore::fill_slots(uint32_t table, const uint8_t** slots, uint64_t size) {
    Lookup& l = lookup_[table];
    l.slots = slots;
    const bool keyed = keyed_tables_[table];
    // Slot of index1, index2: index1 * span2 + index2 - origin.
    const uint64_t span2 = l.span2, origin = l.first1 * span2 + l.first2;
    const Entry* last = entries_.data() + table_start_[table + 1];
    uint64_t written = 0;
    for (const Entry* e = entries_.data() + table_start_[table]; e != last; ++e) {
        const uint8_t* stored = at(e->offset);
        if (stored[1] == 0 || (keyed && e->index == record_index(kNoIndex, kNoIndex))) continue;
        const uint64_t slot = (e->index >> 16) * span2 + (e->index & 0xFFFF) - origin;
        while (written < slot) slots[written++] = nullptr;
        slots[written++] = stored;
    }
    while (written < size) slots[written++] = nullptr;
}

bool RecordStore::finish(const RecordStore* keyed) {
    keyed_tables_.reset();
    for (uint32_t t = 0; keyed != nullptr && t < kDenseTables; ++t) keyed_tables_[t] = keyed->has_table(t);
    // Entries in order are unique: only strays may repeat a record.
    if (!strays_.empty() && !merge_strays()) return false;
    // The loader reserves one entry a record line; giving back a little is not worth a copy of them all.
    if (entries_.capacity() - entries_.size() > entries_.size() / 8) entries_.shrink_to_fit();
    index_tables();
    return true;
}

void RecordStore::index_tables() {
    // Entries of the tables from kDenseTables on share one bucket, searched by table_range().
    const auto bucket = [](const Entry& e, uint32_t t) { return std::min(e.table, kDenseTables) < t; };
    table_start_.assign(kDenseTables + 2, 0);
    auto start = entries_.begin();
    for (uint32_t t = 0; t <= kDenseTables + 1; ++t) {
        start = std::lower_bound(start, entries_.end(), t, bucket);
        table_start_[t] = uint32_t(start - entries_.begin());
    }
    lookup_.fill(Lookup{});
    // Sizes first, so that the slots take one allocation of their final size.
    std::array<uint64_t, kDenseTables> sizes{};
    uint64_t total = 0;
    uint32_t sparse = 0;
    for (uint32_t t = 0; t < kDenseTables; ++t) total += sizes[t] = plan_slots(t, sparse);
    slots_ = std::make_unique_for_overwrite<const uint8_t*[]>(total);
    for (uint64_t t = 0, start = 0; t < kDenseTables; start += sizes[t++])
        if (sizes[t] != 0) fill_slots(t, slots_.get() + start, sizes[t]);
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

bool RecordStore::added(uint32_t table, uint32_t index) const {
    return std::binary_search(entries_.begin(), entries_.end(), Entry{table, index, 0}, before);
}

RecordStore::View RecordStore::search(uint32_t table, uint32_t index) const {
    auto [first, last] = table_range(table);
    const Entry* e =
        std::lower_bound(first, last, index, [](const Entry& e, uint32_t i) { return e.index < i; });
    if (e == last || e->index != index) return {nullptr, 0, 0};
    return view(e->offset);
}

bool RecordStore::same_records(const RecordStore& other) const {
    const auto same = [&](const Entry& a, const Entry& b) {
        const View x = view(a.offset), y = other.view(b.offset);
        return kSame(a, b) && x.size == y.size && x.count == y.count &&
               std::equal(x.bytes, x.bytes + x.size, y.bytes);
    };
    return std::equal(entries_.begin(), entries_.end(), other.entries_.begin(), other.entries_.end(), same);
}

bool Kds::operator==(const Kds& other) const {
    return records.same_records(other.records) && keyed.same_records(other.keyed) &&
           devices == other.devices && ports == other.ports && phyports == other.phyports &&
           country == other.country && warnings == other.warnings;
}

}  // namespace dtb
