// A KDS held in memory: every record and port mapping of one installation, keyed for lookups that
// never allocate. Built once by the loader, then only read.
#pragma once
#include <array>
#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "external/dtb.h"

namespace dtb {

// Records of one kind (plain or keyed), sorted by table and index once loaded. A table below
// kDenseTables whose indexes fill most of their range, or a few sparse ones, get a direct slot per
// index; other tables are searched. The bytes sit in blocks of their own, so that a record costs
// its payload and about 20 bytes instead of a full buffer.
class RecordStore {
  public:
    // Record bytes that the 32-bit offsets address: a store grows no further.
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 32;
    explicit RecordStore(uint64_t capacity = kMaxBytes) : capacity_(capacity) {}

    // A stored record: the bytes beyond size are never handed out.
    struct View {
        const uint8_t* bytes;
        uint8_t size;   // payload bytes
        uint8_t count;  // read count; 0 reads as absent
    };

    void reserve(size_t records) { entries_.reserve(records); }  // the loader's estimate
    // False, storing nothing, when the store is full.
    bool add(uint32_t table, uint32_t index, const uint8_t* bytes, uint8_t size, uint8_t count) {
        uint8_t* to = room(size);
        if (to == nullptr) return false;
        std::memcpy(to, bytes, size);
        add_written(table, index, size, count);
        return true;
    }
    // Adding in two steps, for a loader that reads the bytes straight into the store: room() is
    // where up to max_size bytes may be written (null when the store is full: nothing may be
    // added then), add_written() stores the first size of them. Another room() call before
    // add_written() drops what was written.
    uint8_t* room(uint8_t max_size) {
        if (block_fill_ + kRecordHead + max_size > kBlockSize && !new_block()) return nullptr;
        return block_ + block_fill_ + kRecordHead;
    }
    [[gnu::always_inline]] void add_written(uint32_t table, uint32_t index, uint8_t size, uint8_t count) {
        const Entry e{table, index, seal(size, count)};
        if (entries_.size() == entries_.capacity() || (!entries_.empty() && !before(entries_.back(), e)))
            return add_entry(e);
        entries_.push_back(e);
    }
    // Sorts what add() collected; false when two records share table and index. The tables that
    // keyed holds records of read their record without indexes only through locate() or search():
    // a read without indexes names a key there first.
    bool finish(const RecordStore* keyed = nullptr);
    // After finish(): the record of table and index becomes this one, stored or not before; false,
    // changing nothing, when the store is full.
    bool replace(uint32_t table, uint32_t index, const uint8_t* bytes, uint8_t size, uint8_t count);

    bool find(uint32_t table, uint32_t index, View& record) const {
        record = locate(table, index);
        return record.bytes != nullptr;
    }
    // The record of table and index; bytes null when there is none.
    View locate(uint32_t table, uint32_t index) const {
        if (const uint8_t* stored = slot(table, uint16_t(index >> 16), uint16_t(index))) return view(stored);
        return search(table, index);
    }
    // The print path's read: the stored record (size, count, then the bytes) in the slot of table,
    // index1 and index2, with one bounds check per index and no further indirection; null for a
    // record without a slot, stored or not.
    const uint8_t* slot(uint32_t table, uint16_t index1, uint16_t index2) const {
        if (table >= kDenseTables) return nullptr;
        const Lookup& l = lookup_[table];
        const uint32_t d1 = uint32_t(index1 - l.first1), d2 = uint32_t(index2 - l.first2);
        if (d1 >= l.span1 || d2 >= l.span2) return nullptr;
        return l.slots[size_t(d1) * l.span2 + d2];
    }
    // The record that a slot holds.
    static View view(const uint8_t* stored) { return {stored + kRecordHead, stored[0], stored[1]}; }
    // Whether every record of table has a slot, so that a record without one is not stored (but
    // for records with read count 0 and the record without indexes of a table with keyed records):
    // a table below kDenseTables that is dense, sparse and small, or without records.
    bool direct(uint32_t table) const { return table < kDenseTables && lookup_[table].slots != nullptr; }
    View search(uint32_t table, uint32_t index) const;  // by binary search, for any table
    // False only for a table surely without records; a direct look that needs no search.
    bool may_have(uint32_t table) const { return table >= kDenseTables || lookup_[table].slots != kNoRecord; }
    bool has_table(uint32_t table) const {
        if (table < kDenseTables && !table_start_.empty())
            return table_start_[table] != table_start_[table + 1];
        auto [first, last] = table_range(table);
        return first != last;
    }
    size_t size() const { return entries_.size() + strays_.size(); }
    // While adding, for a loader that looks for a repeated key at its line: whether a record of
    // table and index would go after every record added in order, so that it is surely new; and
    // whether one of those has them (the records added out of order are not searched).
    bool after_all(uint32_t table, uint32_t index) const {
        return entries_.empty() || before(entries_.back(), {table, index, 0});
    }
    bool added(uint32_t table, uint32_t index) const;
    // After finish(): whether other holds the same records (table, index, bytes and count).
    bool same_records(const RecordStore& other) const;

  private:
    struct Entry {
        uint32_t table;
        uint32_t index;
        uint32_t offset;  // of the record's size, count and bytes in the blocks
    };
    // How a table below kDenseTables is read. Direct: index1 first1.. (span1 of them) by index2
    // first2.. (span2) in slots. Searched: slots null, spans 0. A table without records is direct
    // with spans 0, so that its reads end at the bounds check.
    struct Lookup {
        const uint8_t* const* slots = nullptr;  // stored records, null where there is none
        uint16_t first1 = 0, first2 = 0;
        uint32_t span1 = 0, span2 = 0;
    };
    static constexpr uint32_t kDenseTables = 1024;
    static constexpr uint32_t kSparseSlots = 1 << 16;  // 512 KB at most for sparse tables' slots
    static constexpr uint32_t kBlockSize = 1 << 16;
    static constexpr const uint8_t* kNoRecord[1] = {nullptr};  // the slots of a table without records
    static constexpr uint32_t kRecordHead = 2;                 // size and count before the bytes

    static bool before(const Entry& a, const Entry& b) {
        return a.table != b.table ? a.table < b.table : a.index < b.index;
    }
    void add_entry(const Entry& e);  // to strays_ when out of order
    void sort_strays();
    bool merge_strays();  // false when a stray has the table and index of another record
    uint64_t plan_slots(uint32_t table, uint32_t& sparse);
    void fill_slots(uint32_t table, const uint8_t** slots, uint64_t size);
    void index_tables();  // table starts and slots of the sorted entries
    bool new_block();     // false when another block would pass the capacity
    // Completes the record written at room(): its size and count; returns its offset. A record
    // fits a reader's buffer of kMaxRecord bytes: the loader reads no more, and a read would cut it.
    uint32_t seal(uint8_t size, uint8_t count) {
        assert(size <= kMaxRecord && "a stored record fits the read buffer");
        block_[block_fill_] = size;
        block_[block_fill_ + 1] = count;
        const uint32_t offset = block_offset_ + block_fill_;
        block_fill_ += kRecordHead + size;
        return offset;
    }
    // The entries of table, or of no table when it has none.
    std::pair<const Entry*, const Entry*> table_range(uint32_t table) const;
    View view(uint32_t offset) const { return view(at(offset)); }
    const uint8_t* at(uint32_t offset) const {
        return blocks_[offset / kBlockSize].get() + offset % kBlockSize;
    }

    std::vector<Entry> entries_;  // in order while adding: what comes out of order waits in strays_
    std::vector<Entry> strays_;
    // Entries of table t < kDenseTables: [start[t], start[t + 1]); the larger tables follow.
    std::vector<uint32_t> table_start_;
    std::array<Lookup, kDenseTables> lookup_{};  // all searched until indexed
    std::unique_ptr<const uint8_t*[]> slots_;    // the stored records of the direct tables
    std::bitset<kDenseTables> keyed_tables_;     // the tables of the keyed records, as finish() saw them
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    uint64_t capacity_;          // of the blocks together, in bytes
    uint8_t* block_ = nullptr;   // the last block, which room() fills
    uint32_t block_offset_ = 0;  // of block_
    uint32_t block_fill_ = kBlockSize;
};

// A record as the loader reads it, before it is stored.
struct Record {
    std::array<uint8_t, kMaxRecord> bytes;
    uint8_t size;   // payload bytes
    uint8_t count;  // read count; 0 reads as absent
};

struct Port {
    uint16_t logical;
    bool valid;
    bool operator==(const Port&) const = default;
};

struct Kds {
    bool operator==(const Kds& other) const;  // the same records, ports, country and warnings

    RecordStore records;  // index: index1 << 16 | index2
    RecordStore keyed;    // index: the key position
    std::unordered_map<uint16_t, uint8_t> devices;
    std::unordered_map<uint32_t, Port> ports;         // port_key
    std::unordered_map<uint16_t, uint16_t> phyports;  // phyport_key
    uint8_t country = 0;
    std::vector<std::string> warnings;  // "NAME:LINE: warning: ..."
};

constexpr uint32_t record_index(uint16_t index1, uint16_t index2) { return uint32_t(index1) << 16 | index2; }
constexpr uint64_t record_key(uint32_t table, uint16_t index1, uint16_t index2) {
    return uint64_t(table) << 32 | record_index(index1, index2);
}
constexpr uint32_t port_key(uint8_t slot, uint8_t first, uint8_t second) {
    return uint32_t(slot) << 16 | uint32_t(first) << 8 | second;
}
constexpr uint16_t phyport_key(uint8_t slot, uint8_t relport) { return uint16_t(slot << 8 | relport); }

}  // namespace dtb
