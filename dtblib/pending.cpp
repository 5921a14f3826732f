// Temporary: replaced by the KDS file loader.
#include <cstdint>
#include <cstring>

#include "dtblib.h"
#include "external/dtb.h"

extern "C" {
// Each stub ignores its inputs: the readers return 0, the device type is 0xFF, the slot lookup
// writes 0xFFFF to r[0], and dtb_open and dtb_parse return a static address, never null.
void set_db_ptr(void*) {}
int db_rddtb(uint32_t, uint16_t, uint16_t, void*) { return 0; }
int db_rddtb_country_code(void) { return 0; }
uint8_t db_rddtb_device_typ(uint16_t) { return 0xFF; }
int db_calc_phy_to_log_port(uint8_t, uint8_t, uint8_t, uint16_t*) { return 0; }
int db_calc_slot_relport_phyport(uint8_t, uint8_t, uint16_t* r) { r[0] = 0xFFFF; return 0; }
void* dtb_open(const char*, char*, size_t) { static int k; return &k; }
void* dtb_parse(const char*, size_t, const char*, char*, size_t) { static int k; return &k; }
void dtb_close(void*) {}
}
extern "C" void dtb_count(const void*, dtb_counts* c) { *c = {}; }
