#include "text/format.h"

#include <algorithm>
#include <array>

#include "external/dtb.h"
#include "print/line.h"
#include "print/print_state.h"
#include "print/read.h"
#include "text/language.h"

namespace {
constexpr uint16_t kDayFirstOrder = 41;  // table 9: day and month swap places
constexpr uint8_t kDigitCount = 5;       // digits of a 16-bit number
constexpr uint8_t kHexDigitMax = 8;

// Characters of the digit codes; code 13 comes from text 417, code 15 ends the text.
constexpr uint8_t kDigitCodeText = 13;
// clang-format off
constexpr uint8_t kDigitChars[16] = {
//   0    1    2    3    4    5    6    7    8    9   10   11   12  13   14  15
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '*', '#', 0, ' ', 0};
// clang-format on
}  // namespace

// d2.d1.d0, or d1.d2.d0 when table 9 holds the day-first order.
void line_put_date(uint8_t d0, uint8_t d1, uint8_t d2) {
    uint8_t record[kMaxRecord];
    const uint8_t count = read_record(9, kNoIndex, kNoIndex, record);
    if (count != 0 && field16(record, 0) == kDayFirstOrder) std::swap(d1, d2);
    line_put_2digits(d2, '.', 1);
    line_put_2digits(d1, '.', 1);
    line_put_2digits(d0, kNoSeparator, 1);
}

void line_put_time(uint8_t t0, uint8_t t1, uint8_t t2) {
    line_put_2digits(t0, ':', 1);
    line_put_2digits(t1, ':', 1);
    line_put_2digits(t2, kNoSeparator, 1);
}

void line_put_number(uint16_t v, uint8_t width, uint8_t align, uint8_t digits) {
    if (align > 1) return line_put_spaces(width);
    const uint8_t c = std::clamp<uint8_t>(digits, 1, kDigitCount);
    uint8_t text[kDigitCount];
    for (uint8_t i = c; i-- > 0; v /= 10) text[i] = uint8_t('0' | v % 10);
    uint8_t start = 0;
    while (start < c - 1 && text[start] == '0') ++start;
    const uint8_t k = uint8_t(c - start);
    const uint8_t blanks = width > k ? uint8_t(width - k) : 0;
    if (align == 0) line_put_spaces(blanks);
    line_put_bytes(text + start, k);
    if (align == 1) line_put_spaces(blanks);
}

void line_put_byte_number(uint8_t v, uint8_t width, uint8_t align) { line_put_number(v, width, align, 3); }

namespace {
// One digit code per packed half; the source advances by step bytes per packed byte.
unsigned unpack(const uint8_t* source, unsigned step, uint8_t* destination, uint8_t count) {
    unsigned n = 0;
    destination[0] = kDigitEnd;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t packed = source[i * step];
        destination[n] = uint8_t(packed >> 4);
        if (destination[n] == kDigitEnd) return n;
        destination[++n] = uint8_t(packed & 0x0F);
        if (destination[n] == kDigitEnd) return n;
        ++n;
    }
    destination[n] = kDigitEnd;
    return n;
}

// A packed byte as its two characters, or {0, 0} when a half is code 13 (a text) or 15 (the end).
struct DigitPair {
    uint8_t high, low;
};
constexpr std::array<DigitPair, 256> kDigitPairs = [] {
    std::array<DigitPair, 256> pairs{};
    for (unsigned b = 0; b < 256; ++b) {
        const uint8_t high = kDigitChars[b >> 4], low = kDigitChars[b & 0x0F];
        if (high != 0 && low != 0) pairs[b] = {high, low};
    }
    return pairs;
}();

uint8_t digit_char(uint8_t code) { return code == kDigitCodeText ? text_get(417)[0] : kDigitChars[code]; }

// The rest of a string from byte i on, half by half: code 13 fetches a text and 15 ends it.
[[gnu::noinline]] unsigned halves_to_text(const uint8_t* source, unsigned step, uint8_t* destination,
                                          uint8_t count, uint8_t i, unsigned n) {
    for (; i < count; ++i) {
        const uint8_t packed = source[i * step];
        if (packed >> 4 == kDigitEnd) break;
        destination[n++] = digit_char(uint8_t(packed >> 4));
        if ((packed & 0x0F) == kDigitEnd) break;
        destination[n++] = digit_char(packed & 0x0F);
    }
    destination[n] = 0;
    return n;
}

// unpack, then the codes and the closing code 15 as characters, in one pass: bytes of two plain
// codes from the table and the end without a call, code 13 by the half-by-half rest. Inlined into
// each writer, where the step is a constant: most strings are a few bytes, and a call cost as much.
[[gnu::always_inline]] inline unsigned to_text(const uint8_t* source, unsigned step, uint8_t* destination,
                                               uint8_t count) {
    unsigned n = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t packed = source[i * step];
        const DigitPair pair = kDigitPairs[packed];
        if (pair.high != 0) {  // two plain codes: both characters from the table
            destination[n++] = pair.high;
            destination[n++] = pair.low;
            continue;
        }
        const uint8_t high = uint8_t(packed >> 4);
        if (high == kDigitEnd) break;                                // the end in the high half
        if ((packed & 0x0F) != kDigitEnd || high == kDigitCodeText)  // code 13 in either half
            return halves_to_text(source, step, destination, count, i, n);
        destination[n++] = kDigitChars[high];  // a plain code, then the end
        break;
    }
    destination[n] = 0;
    return n;
}
}  // namespace

uint8_t unpack_digits(const uint8_t* packed, uint8_t* destination, uint8_t count) {
    return uint8_t(unpack(packed, 1, destination, count));
}

uint8_t unpack_digit_cells(const uint8_t* cells, uint8_t* destination, uint8_t count) {
    return uint8_t(unpack(cells, 2, destination, count));
}

uint8_t digits_to_text(const uint8_t* packed, uint8_t* destination, uint8_t count) {
    return uint8_t(to_text(packed, 1, destination, count));
}

uint8_t digit_cells_to_text(const uint8_t* cells, uint8_t* destination, uint8_t count) {
    return uint8_t(to_text(cells, 2, destination, count));
}

void hex_digits(uint32_t v, uint8_t* destination, uint8_t n) {
    static constexpr char kHexChars[] = "0123456789ABCDEF";
    if (n > kHexDigitMax) return;
    for (uint8_t i = 0; i < n; ++i) destination[n - 1 - i] = uint8_t(kHexChars[(v >> (4 * i)) & 0x0F]);
}

uint8_t decimal_digits(uint32_t v, uint8_t* destination, uint8_t terminator) {
    uint8_t reversed[10];
    uint8_t n = 0;
    do {
        reversed[n++] = uint8_t('0' | v % 10);
        v /= 10;
    } while (v != 0);
    for (uint8_t i = 0; i < n; ++i) destination[i] = reversed[n - 1 - i];
    destination[n] = terminator;
    return n;
}

void byte_decimal_digits(uint32_t v, uint8_t* destination, uint8_t terminator) {
    decimal_digits(v & 0xFF, destination, terminator);
}

uint8_t find_byte(const uint8_t* buffer, size_t size, uint8_t b) {
    const size_t limit = std::min<size_t>(size, 256);
    for (size_t i = 0; i < limit; ++i)
        if (buffer[i] == b) return uint8_t(i);
    return uint8_t(std::min<size_t>(size, 255));
}

namespace {
// Table 750 gives the decimal places u in which amounts are stored; shown with two decimal places
// (d = 1) or in whole units (any other d), v becomes (v + add) * multiply / divide.
struct Scaling {
    uint8_t two_places;
    uint16_t unit;
    uint32_t add, multiply, divide;
};
// clang-format off
constexpr Scaling kScalings[] = {
//   d=1   u   add  multiply  divide
    {1,    3,    5,        1,     10},
    {1,    1,    0,       10,      1},
    {1,    0,    0,      100,      1},
    {0,    3,  500,        1,   1000},
    {0,    2,   50,        1,    100},
    {0,    1,    5,        1,     10},
};  // any other u: unchanged
// clang-format on

uint32_t amount_scaled(uint32_t v, uint8_t decimals) {
    uint8_t record[kMaxRecord];
    if (read_record(750, kNoIndex, kNoIndex, record) == 0 || record[0] == 0xFF) return v;
    const uint8_t two_places = decimals == 1 ? 1 : 0;
    const uint16_t unit = field16(record, 0);
    for (const Scaling& s : kScalings)
        if (s.two_places == two_places && s.unit == unit) return (v + s.add) * s.multiply / s.divide;
    return v;
}

// Layout 0 plain digits, 1 two decimal places, 2 thousands groups, 3 both; 4 and above plain.
struct AmountLayout {
    uint8_t thousands, decimal;  // separator characters; thousands 0: none
    unsigned layout;
};

AmountLayout amount_layout(uint8_t no_grouping, uint8_t localised, uint8_t decimals) {
    if (localised == 0) return {0, 0, 0};
    const uint8_t thousands = g_print.system_type == 4 ? 0 : text_get(415)[0];
    const uint8_t decimal = text_get(416)[0];
    const bool grouped = thousands != 0 && no_grouping == 0;
    return {thousands, decimal, grouped ? decimals + 2u : decimals};
}

bool group_before(uint8_t i, unsigned layout) {
    if (layout == 2) return i == 3 || i == 6 || i == 9;
    if (layout == 3) return i == 5 || i == 8;
    return false;
}

constexpr unsigned kAmountMax = 255 + 3;  // digit positions and at most three separators
}  // namespace

uint8_t format_amount(uint8_t* destination, size_t size, uint32_t v, uint8_t no_grouping, uint8_t localised,
                      uint8_t n, uint8_t decimals) {
    if (localised == 1) v = amount_scaled(v, decimals);
    const AmountLayout a = amount_layout(no_grouping, localised, decimals);
    const bool separators = g_print.system_type != 1;
    uint8_t reversed[kAmountMax];
    unsigned count = 0;
    unsigned significant = 0;  // position of the leftmost character shown; blanks left of it
    for (uint8_t i = 0; i < n; ++i, v /= 10) {
        if (i == 2 && (a.layout == 1 || a.layout == 3)) {
            if (separators) reversed[count++] = a.decimal;
            significant = count;
        }
        if (group_before(i, a.layout) && separators) reversed[count++] = a.thousands;
        if (v % 10 != 0) significant = count;
        reversed[count++] = uint8_t('0' | v % 10);
    }
    const size_t written = std::min<size_t>({count, size, 255});
    for (size_t j = 0; j < written; ++j) {
        const size_t p = count - 1 - j;
        destination[j] = p > significant ? ' ' : reversed[p];
    }
    return uint8_t(written);
}

void set_system_type(uint8_t type) { g_print.system_type = type; }
