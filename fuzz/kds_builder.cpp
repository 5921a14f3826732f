/*
 * Turns fuzz bytes into KDS text, starting with "kds 1" and adding up to kMaxStatements
 * statements, each picked by one draw from 0..11: six of the twelve values give record lines, the
 * others give keyed, port, phyport, device and country lines. A set of statement keys drops any
 * statement whose numbers were already used, and the country line appears at most once.
 * kds_text_in keeps input that starts with "kds" and parses; kds_text_of falls back to building
 * text from the same bytes. FuzzKds parses text through dtb_parse and closes it when destroyed,
 * and fuzz_output_path names one file per process.
 */
#include "kds_builder.h"

#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <set>
#include <tuple>

#include "dtblib.h"

namespace {

// The tables the printout reads, as traced from printouts of the sample and of a KDS that holds
// every table at the first indexes; a few other tables keep the fuzzer honest about the rest.
constexpr uint16_t kTables[] = {
    4,   5,   6,   8,   9,   10,  11,  15,  18,  19,  21,  24,  25,  27,  28,  29,  30,  31,  32,  44,
    45,  49,  50,  55,  56,  57,  60,  72,  73,  74,  78,  80,  83,  91,  92,  94,  96,  98,  99,  101,
    103, 105, 106, 107, 108, 110, 115, 116, 117, 118, 119, 120, 121, 124, 125, 127, 128, 129, 131, 132,
    134, 141, 143, 144, 145, 147, 148, 149, 152, 153, 154, 155, 156, 157, 161, 162, 167, 169, 171, 175,
    176, 177, 196, 198, 199, 200, 202, 208, 212, 214, 215, 217, 218, 221, 222, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 236, 238, 240, 244, 245, 246, 247, 249, 250, 258, 260, 261, 262, 264,
    265, 266, 268, 269, 270, 279, 302, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 341, 342, 344,
    345, 346, 347, 348, 349, 350, 351, 352, 353, 355, 373, 374, 375, 376, 383, 384, 385, 388, 389, 390,
    391, 392, 393, 394, 395, 396, 398, 399, 400, 403, 404, 405, 406, 409, 411, 412, 413, 414, 415, 416,
    417, 418, 424, 425, 426, 442, 443, 444, 445, 450, 451, 452, 453, 454, 458, 459, 460, 461, 476, 477,
    488, 494, 495, 512, 513, 514, 515, 516, 517, 536, 539, 548, 556, 557, 569, 572, 575, 577, 656, 658,
    659, 660, 661, 662, 663, 664, 665, 666, 667, 668, 669, 714, 750};
constexpr uint16_t kValues[] = {0,   1,   2,   3,   9,   10,  13,    15,     27,     41,    127,
                                255, 256, 588, 589, 598, 661, 60000, 0xFFFD, 0xFFFE, 0xFFFF};
constexpr unsigned kMaxStatements = 96;
constexpr unsigned kMaxPayload = 104;

std::string number(unsigned v) { return std::to_string(v); }

uint16_t table(FuzzedDataProvider& in) {
    // One draw in 16 takes any table 0..1023; the rest pick from kTables.
    if (in.ConsumeIntegralInRange(0, 15) == 0) return in.ConsumeIntegralInRange<uint16_t>(0, 1023);
    return in.PickValueInArray(kTables);
}

// An index as the printout walks them: none, the first entries, stations and slot ports, any.
std::string index(FuzzedDataProvider& in) {
    // Draws 3..7, five in eight, give the small indexes 0..20.
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: return "-";
        case 1: return number(in.ConsumeIntegralInRange(0, 700));
        case 2: return number(in.ConsumeIntegralInRange(0, 0xFFFE));
        default: return number(in.ConsumeIntegralInRange(0, 20));
    }
}

std::string hex_byte(uint8_t b) {
    char s[3];
    std::snprintf(s, sizeof s, "%02x", b);
    return s;
}

// A read count beyond, below or at the payload size; none: the payload size.
std::string count(FuzzedDataProvider& in) {
    // Three draws in four write no count; the fourth writes any value 0..255.
    if (in.ConsumeIntegralInRange(0, 3) != 0) return "";
    return " count=" + number(in.ConsumeIntegral<uint8_t>());
}

// Payload tokens of at most kMaxPayload bytes.
std::string payload(FuzzedDataProvider& in) {
    std::string tokens;
    unsigned size = 0;
    // Payload bytes count 1 per hex byte, 2 per u16 and 2*(length+1) per string; a token that
    // would pass kMaxPayload ends the payload instead of being skipped. Example: at 63 bytes, a
    // 20-character string counts 42, and 105 > 104 returns the tokens so far.
    for (unsigned n = in.ConsumeIntegralInRange(0, 24); n-- > 0;) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                if (size + 1 > kMaxPayload) return tokens;
                tokens += " " + hex_byte(in.ConsumeIntegral<uint8_t>());
                size += 1;
                break;
            case 1:
            case 2: {
                if (size + 2 > kMaxPayload) return tokens;
                // Half the values come from kValues, the rest from the whole 16-bit range.
                const uint16_t v =
                    in.ConsumeBool() ? in.PickValueInArray(kValues) : in.ConsumeIntegral<uint16_t>();
                tokens += " u16:" + number(v);
                size += 2;
                break;
            }
            default: {
                const std::string text = in.ConsumeRandomLengthString(20);
                if (size + 2 * (text.size() + 1) > kMaxPayload) return tokens;
                tokens += " str:\"";
                // Every string byte is written as a \xNN escape, so quotes, backslashes and
                // control bytes never appear raw inside the quoted token.
                for (unsigned char c : text) tokens += "\\x" + hex_byte(c);
                tokens += "\"";
                size += unsigned(2 * (text.size() + 1));
            }
        }
    }
    return tokens;
}

}  // namespace

// Parses under the name "fuzz", passing a null error buffer of size 0.
FuzzKds::FuzzKds(const std::string& text) : kds_(dtb_parse(text.data(), text.size(), "fuzz", nullptr, 0)) {}

FuzzKds::~FuzzKds() { dtb_close(kds_); }

std::string kds_text_from(FuzzedDataProvider& in) {
    std::string text = "kds 1\n";
    // A repeated key is skipped with continue, but its bytes are used and it still counts toward
    // n.
    std::set<std::tuple<int, unsigned, std::string, std::string>> used;  // statement, numbers: once each
    bool country = false;
    // Stops after n statements or when the provider runs out of bytes, whichever comes first.
    for (unsigned n = in.ConsumeIntegralInRange(0u, kMaxStatements); n-- > 0 && in.remaining_bytes() > 0;) {
        const int kind = in.ConsumeIntegralInRange(0, 11);
        if (kind <= 5) {
            const uint16_t t = table(in);
            // The second index is '-' half the time.
            const std::string i1 = index(in), i2 = in.ConsumeBool() ? "-" : index(in);
            if (!used.emplace(0, t, i1, i2).second) continue;
            text += "record " + number(t) + " " + i1 + " " + i2 + count(in) + " :" + payload(in) + "\n";
        } else if (kind == 6) {
            const uint16_t t = in.ConsumeBool() ? 83 : 238;
            const unsigned key = in.ConsumeIntegralInRange(0, 1000);
            if (!used.emplace(1, t, number(key), "").second) continue;
            text += "keyed " + number(t) + " " + number(key) + count(in) + " :" + payload(in) + "\n";
        } else if (kind <= 8) {
            const unsigned slot = in.ConsumeIntegralInRange(0, 15);
            const unsigned first = in.ConsumeIntegral<uint8_t>(), second = in.ConsumeIntegral<uint8_t>();
            if (!used.emplace(2, slot, number(first), number(second)).second) continue;
            // A port line: slot, two byte values, a number 0..700, and " invalid" on half of them.
            text += "port " + number(slot) + " " + number(first) + " " + number(second) + " " +
                    number(in.ConsumeIntegralInRange(0, 700)) + (in.ConsumeBool() ? " invalid\n" : "\n");
        } else if (kind == 9) {
            const unsigned slot = in.ConsumeIntegralInRange(0, 15), relative = in.ConsumeIntegral<uint8_t>();
            if (!used.emplace(3, slot, number(relative), "").second) continue;
            text += "phyport " + number(slot) + " " + number(relative) + " " +
                    number(in.ConsumeIntegralInRange(0, 700)) + "\n";
        } else if (kind == 10) {
            const unsigned device = in.ConsumeIntegralInRange(0, 20);
            if (!used.emplace(4, device, "", "").second) continue;
            text += "device " + number(device) + " " + number(in.ConsumeIntegralInRange(0, 254)) + "\n";
        } else if (!country) {
            // Only the first kind-11 draw writes a country line; later ones add nothing.
            country = true;
            text += "country " + number(in.ConsumeIntegral<uint8_t>()) + "\n";
        }
    }
    return text;
}

std::string kds_text_in(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The prefix test comes first, so only text starting with "kds" is parsed; the temporary
    // FuzzKds closes its handle before the function returns.
    return text.starts_with("kds") && FuzzKds(text).get() != nullptr ? text : "";
}

std::string kds_text_of(const uint8_t* data, size_t size) {
    std::string text = kds_text_in(data, size);
    if (!text.empty()) return text;
    FuzzedDataProvider in(data, size);
    return kds_text_from(in);
}

namespace {

// The printout file of this process, removed when the process ends.
struct OutputFile {
    // The process id in the name keeps parallel fuzz processes off each other's file.
    std::string path = "/tmp/kdsprint-fuzz-" + std::to_string(getpid()) + ".txt";
    ~OutputFile() { std::remove(path.c_str()); }
};

}  // namespace

const std::string& fuzz_output_path() {
    // Built on the first call and destroyed at program exit, when its destructor removes the file.
    static const OutputFile file;
    return file.path;
}
