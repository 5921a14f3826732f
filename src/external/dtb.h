// Operations of the database access library that the print library imports.
#pragma once
#include <cstdint>

extern "C" {
void set_db_ptr(void* kds);
// Low byte of the result: the read count, 0 = absent. The buffer must hold the largest record.
int db_rddtb(uint32_t table, uint16_t index1, uint16_t index2, void* buffer);
int db_rddtb_country_code(void);              // low byte: country code
uint8_t db_rddtb_device_typ(uint16_t index);  // 0xFF: no device
int db_calc_phy_to_log_port(uint8_t slot, uint8_t first, uint8_t second, uint16_t result[2]);
int db_calc_slot_relport_phyport(uint8_t slot, uint8_t relport, uint16_t result[2]);
}

// Largest record the database library returns, and the largest keyed record (tables 83, 238).
inline constexpr unsigned kMaxRecord = 104;
inline constexpr unsigned kMaxKeyedRecord = 24;
inline constexpr uint16_t kNoIndex = 0xFFFF;
inline constexpr uint16_t kKeyedMark = 0xFFFD;  // second word of a keyed read's buffer

// Little-endian fields of a record; the caller keeps offset + size within the buffer.
constexpr uint16_t field16(const uint8_t* record, unsigned offset) {
    return uint16_t(record[offset] | record[offset + 1] << 8);
}
constexpr uint32_t field32(const uint8_t* record, unsigned offset) {
    return uint32_t(field16(record, offset)) | uint32_t(field16(record, offset + 2)) << 16;
}
