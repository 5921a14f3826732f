// The rendering catalogue: what print_field appends for a table number after a successful read,
// and how it sets the field result.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

enum class Family : uint8_t {
    CharString,    // character cell string; result: characters appended
    DigitOrChar,   // the same, a low byte below 10 shown as its decimal digit
    PackedDigits,  // packed digit cells from offset 0, `width` cells (0: the read count)
    TextChoice,    // the value's text at its own length
    PaddedChoice,  // the value's text in `width` columns
    Number,        // the value in number form `form`
    Own,           // a rendering of its own, `own`
};

// Number forms; "+ 1" is taken as a byte.
enum class Form : uint8_t {
    PlusOneBlankLed,   // two-digit form of value + 1, blank-led
    PlusOneZeroLed,    // two-digit form of value + 1, zero-led
    ByteZeroLed,       // two-digit form of the byte, zero-led
    UnitsByte,         // units digit of the byte
    UnitsByteOneDash,  // the same; value 1 shows the no-value form too
    UnitsPlusOne,      // units digit of value + 1
    DecimalByte,       // decimal form of the byte
    TwoBytes,          // two-digit forms of byte 0 and byte 2, zero-led
    Hundreds,          // two-digit forms of value / 100 and value % 100, zero-led
    PortLocation,      // Hundreds of the port location of the value; no location: the no-value form
    CallNumber,        // call number of the station, 6 columns, left-aligned
};

// Renderings of their own, named by what they show.
enum class OwnRendering : uint8_t {
    SubEntryNumbers,  // 4, 78: sixteen numbers of table 57
    Amount,           // 8, 74
    Date,             // 11
    Time,             // 15
    TextOrTable260,   // 24
    PlainNumber,      // 72, 250
    KeyedNumber,      // 83
    Destination,      // 120, form chosen by index2
    CallOrKind,       // 121, form chosen by index2
    KindDestination,  // 149: call number or digits by the kind at offset 34
    Form169,          // chosen by index2
    Form212,          // chosen by index1
    KeyedName,        // 238
    PrefixNumber,     // 302, 304: prefix from table 96, then the number
    Form512,          // field chosen by the current index
    Number513,        // value + 1 in 3 columns
    Hex515,           // three hexadecimal digits
    DigitKindChar,    // 516, 517
    PortLine,         // 656: numbered line with a port location
    DigitsLine,       // 658: numbered line with digits
    ChoiceLine,       // 660: numbered line with a text
    NumbersLine,      // 669: numbered line with two numbers
};

struct Choice {
    uint16_t value;
    uint16_t text;
};

struct ChoiceList {
    const Choice* items;
    uint8_t size;
};

template <size_t N>
constexpr ChoiceList list(const Choice (&items)[N]) {
    static_assert(N < 256, "a choice list holds fewer than 256 values");
    return {items, uint8_t(N)};
}

// The choice of value in list, or null when it is none of them.
constexpr const Choice* find_choice(ChoiceList list, uint16_t value) {
    for (const Choice* c = list.items; c != list.items + list.size; ++c)
        if (c->value == value) return c;
    return nullptr;
}

// How the field result is set: kept (the read count), length (characters appended), or fixed.
enum class ResultKind : uint8_t { Kept, Length, Fixed };
struct Res {
    ResultKind kind;
    uint8_t fixed;
};
inline constexpr Res kKept{ResultKind::Kept, 0};
inline constexpr Res kLength{ResultKind::Length, 0};
constexpr Res fixed(uint8_t n) { return {ResultKind::Fixed, n}; }

// What a value outside the choice list appends (numbers: what the no-value mark 0xFFFF appends).
enum class Else : uint8_t {
    Nothing,  // nothing; field result `result`
    Text,     // text `text` for any other value; the row's field result
    Blanks,   // `width` blanks; the row's field result
    Mark,     // the characters `mark`; field result `result`
    NoTest,   // numbers: 0xFFFF is printed as any other value
};
struct Unlisted {
    Else kind;
    Res result;
    uint16_t text;
    const char* mark;
};
constexpr Unlisted nothing(Res r) { return {Else::Nothing, r, 0, ""}; }
constexpr Unlisted other_text(uint16_t t) { return {Else::Text, kKept, t, ""}; }
constexpr Unlisted blanks() { return {Else::Blanks, kKept, 0, ""}; }
constexpr Unlisted mark(const char* m, Res r) { return {Else::Mark, r, 0, m}; }
constexpr Unlisted no_test() { return {Else::NoTest, kKept, 0, ""}; }

struct Rendering {
    Family family;
    uint8_t width;       // PaddedChoice: columns; PackedDigits: cells, 0 = the read count
    ChoiceList choices;  // TextChoice, PaddedChoice
    Unlisted unlisted;   // TextChoice, PaddedChoice, Number
    Res result;          // of a listed value; Number: of any value but the no-value mark
    Form form;           // Number
    OwnRendering own;    // Own
};

// One maker per kind of row; unused fields stay zero.
constexpr Rendering chars() { return {Family::CharString, 0, {}, {}, kLength, {}, {}}; }
constexpr Rendering chars_or_digits() { return {Family::DigitOrChar, 0, {}, {}, kLength, {}, {}}; }
constexpr Rendering digits(uint8_t cells) { return {Family::PackedDigits, cells, {}, {}, kLength, {}, {}}; }
constexpr Rendering text(ChoiceList c, Unlisted u, Res r) { return {Family::TextChoice, 0, c, u, r, {}, {}}; }
constexpr Rendering padded(uint8_t width, ChoiceList c, Unlisted u, Res r) {
    return {Family::PaddedChoice, width, c, u, r, {}, {}};
}
constexpr Rendering number(Form f, Unlisted u, Res r) { return {Family::Number, 0, {}, u, r, f, {}}; }
constexpr Rendering own(OwnRendering o) { return {Family::Own, 0, {}, {}, kKept, {}, o}; }

// The rendering of every table number below kRenderedTableLimit; nullptr: the table is read only.
inline constexpr uint32_t kRenderedTableLimit = 670;
extern const std::array<const Rendering*, kRenderedTableLimit> kRenderingOf;

// The rendering of a table number; nullptr: the table is read only. A lookup per field.
inline const Rendering* find_rendering(uint32_t table) {
    return table < kRenderedTableLimit ? kRenderingOf[table] : nullptr;
}
