// A KDS held in memory: every record and port mapping of one installation, keyed for lookups in
// constant time that never allocate. Built once by the loader, then only read.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "external/dtb.h"

namespace dtb {

// One stored record; bytes beyond size are never handed out.
struct Record {
    std::array<uint8_t, kMaxRecord> bytes;
    uint8_t size;   // payload bytes
    uint8_t count;  // read count; 0 reads as absent
};

struct Port {
    uint16_t logical;
    bool valid;
};

struct Kds {
    std::unordered_map<uint64_t, Record> records;  // record_key
    std::unordered_map<uint64_t, Record> keyed;    // keyed_key
    std::unordered_set<uint32_t> keyed_tables;     // tables with at least one keyed record
    std::unordered_map<uint16_t, uint8_t> devices;
    std::unordered_map<uint32_t, Port> ports;         // port_key
    std::unordered_map<uint16_t, uint16_t> phyports;  // phyport_key
    uint8_t country = 0;
    std::vector<std::string> warnings;  // "NAME:LINE: warning: ..."
};

constexpr uint64_t record_key(uint32_t table, uint16_t index1, uint16_t index2) {
    return uint64_t(table) << 32 | uint32_t(index1) << 16 | index2;
}
constexpr uint64_t keyed_key(uint32_t table, uint16_t key) { return uint64_t(table) << 16 | key; }
constexpr uint32_t port_key(uint8_t slot, uint8_t first, uint8_t second) {
    return uint32_t(slot) << 16 | uint32_t(first) << 8 | second;
}
constexpr uint16_t phyport_key(uint8_t slot, uint8_t relport) { return uint16_t(slot << 8 | relport); }

}  // namespace dtb
