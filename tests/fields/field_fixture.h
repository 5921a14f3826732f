// Shared set-up of the field printer tests: texts, cursor, and one field printed from KDS text.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fields/families.h"
#include "fields/field.h"
#include "print/line.h"
#include "print/print_state.h"
#include "test_kds.h"
#include "test_texts.h"
#include "text/format.h"
#include "text/language.h"

struct Printed {
    std::string line;
    int result;
};

inline bool operator==(const Printed& a, const Printed& b) {
    return a.line == b.line && a.result == b.result;
}

inline std::ostream& operator<<(std::ostream& os, const Printed& p) {
    return os << '"' << p.line << "\" result " << p.result;
}

// One field row of a case table: the records (KDS text without the "kds 1" line), the call, the output.
struct FieldCase {
    const char* records;
    uint32_t table;
    uint16_t index1, index2;
    const char* line;
    int result;
};

class FieldTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        set_cursor(0, 0);
    }

    // Puts the cursor on print item `item` with current index `index`.
    void set_cursor(uint16_t item, uint16_t index) {
        script_[0] = item;
        g_print.cursor = {script_, 1, 0, 1, index};
    }

    // Prints the field from a fresh KDS holding `records`; the line starts empty.
    static Printed field(const std::string& records, uint32_t table, uint16_t index1, uint16_t index2) {
        TestKds kds("kds 1\n" + records);
        line_reset();
        const int result = print_field(table, index1, index2);
        return {line_string(), result};
    }

    static void check(const FieldCase& c) {
        EXPECT_EQ(field(c.records, c.table, c.index1, c.index2), (Printed{c.line, c.result}))
            << "table " << c.table << " (" << c.index1 << ", " << c.index2 << ") records: " << c.records;
    }

    // Texts that show which text was appended: text n is "tn".
    static void name_texts(std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) test_text_set(id, ("t" + std::to_string(id)).c_str());
    }

  private:
    uint16_t script_[1] = {0};
};
