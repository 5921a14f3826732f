// The read operations: every call addresses the KDS that set_db_ptr selected last.
#include <cstring>
#include <memory>

#include "dtblib.h"
#include "external/dtb.h"
#include "kds.h"

namespace {

const dtb::Kds* g_selected = nullptr;  // null: every read finds nothing

// A keyed read names its key in the caller's buffer: word 0 the key position, word 1 kKeyedMark.
// Tables without keyed records never look at the buffer.
bool keyed_read(const dtb::Kds& kds, uint32_t table, const void* buffer, uint16_t& key) {
    if (!kds.keyed.has_table(table)) return false;
    uint16_t words[2];
    std::memcpy(words, buffer, sizeof words);
    key = words[0];
    return words[1] == kKeyedMark;
}

bool find_record(const dtb::Kds& kds, uint32_t table, uint16_t index1, uint16_t index2, const void* buffer,
                 dtb::RecordStore::View& record) {
    uint16_t key = 0;
    if (index1 == kNoIndex && index2 == kNoIndex && keyed_read(kds, table, buffer, key))
        return kds.keyed.find(table, key, record);
    return kds.records.find(table, dtb::record_index(index1, index2), record);
}

}  // namespace

extern "C" {

void set_db_ptr(void* kds) { g_selected = static_cast<const dtb::Kds*>(kds); }

// Copies the stored payload only; a count=N record may report more bytes than it stores.
int db_rddtb(uint32_t table, uint16_t index1, uint16_t index2, void* buffer) {
    if (g_selected == nullptr || buffer == nullptr) return 0;
    dtb::RecordStore::View r;
    if (!find_record(*g_selected, table, index1, index2, buffer, r) || r.count == 0) return 0;
    std::memcpy(buffer, r.bytes, r.size);
    return r.count;
}

int db_rddtb_country_code(void) { return g_selected == nullptr ? 0 : g_selected->country; }

uint8_t db_rddtb_device_typ(uint16_t index) {
    if (g_selected == nullptr) return 0xFF;
    auto it = g_selected->devices.find(index);
    return it == g_selected->devices.end() ? 0xFF : it->second;
}

int db_calc_phy_to_log_port(uint8_t slot, uint8_t first, uint8_t second, uint16_t result[2]) {
    if (g_selected == nullptr || result == nullptr) return 0;
    auto it = g_selected->ports.find(dtb::port_key(slot, first, second));
    if (it == g_selected->ports.end()) return 0;
    result[0] = it->second.valid ? 1 : 0;
    result[1] = it->second.logical;
    return 1;
}

int db_calc_slot_relport_phyport(uint8_t slot, uint8_t relport, uint16_t result[2]) {
    if (result == nullptr) return 0;
    result[0] = 0xFFFF;
    if (g_selected == nullptr) return 0;
    auto it = g_selected->phyports.find(dtb::phyport_key(slot, relport));
    if (it == g_selected->phyports.end()) return 0;
    result[0] = it->second;
    return 1;
}

// Takes the KDS back from the loader's hands; a selected KDS is deselected so that no read
// reaches freed memory.
void dtb_close(void* kds) {
    if (kds == nullptr) return;
    if (g_selected == kds) g_selected = nullptr;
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
