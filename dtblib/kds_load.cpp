// The KDS text loader: statements, one a line, into a KDS; any fault loads nothing.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "dtblib.h"
#include "kds_line_limit.h"
#include "kds_loader.h"
#include "platform/platform.h"

namespace dtb {

namespace {

enum class Stmt : uint8_t { Header, Charset, Country, Record, Keyed, Device, Port, Phyport };

struct Operand {
    std::string_view name;
    uint32_t max;
    bool dash = false;  // '-' stands for kNoIndex
};

struct Statement {
    std::string_view word;
    Stmt stmt;
    uint8_t operand_count;
    Operand operands[4];
    std::string_view usage;
    std::string_view needs;  // what a line of the statement needs, in a technician's words
};

constexpr uint32_t kAnyTable = 0xFFFFFFFF;

// The statements with their leading number operands; what may follow those is the statement's own.
// clang-format off
constexpr Statement kStatements[] = {
//   word       stmt           operands
    {"kds",     Stmt::Header,  1, {{"version", kAnyTable}},
                               "kds 1",
                               "the header needs the format version 1"},
    {"charset", Stmt::Charset, 0, {},
                               "charset utf-8",
                               ""},
    {"country", Stmt::Country, 1, {{"country code", 255}},
                               "country N",
                               "a country statement needs the country code, 0 to 255"},
    {"record",  Stmt::Record,  3, {{"table", kAnyTable}, {"index1", kMaxIndex, true}, {"index2", kMaxIndex, true}},
                               "record T I1 I2 [count=N] : TOKENS...",
                               "a record needs a table number and two indexes: a number or '-' for none"},
    {"keyed",   Stmt::Keyed,   2, {{"table", kAnyTable}, {"key position", 0xFFFF}},
                               "keyed T P [count=N] : TOKENS...",
                               "a keyed record needs a table number and a key position"},
    {"device",  Stmt::Device,  2, {{"device", 0xFFFF}, {"device type", 254}},
                               "device D TYPE",
                               "a device needs its number and its type"},
    {"port",    Stmt::Port,    4, {{"slot", 255}, {"first", 255}, {"second", 255}, {"logical port", 0xFFFF}},
                               "port S F X L [invalid]",
                               "a port needs a slot, two position numbers and the logical port"},
    {"phyport", Stmt::Phyport, 3, {{"slot", 255}, {"relative port", 255}, {"physical port", 0xFFFF}},
                               "phyport S P N",
                               "a phyport needs a slot, the relative port and the physical port"},
};
// clang-format on

// What one statement line holds once its number operands are read.
struct Line {
    const Statement& statement;
    uint32_t values[4];
    size_t next;  // the token after the number operands
};

// A line that ends, or reaches the payload, before its number operands do.
bool missing_operand(Loader& l, const Statement& s, const Operand& o) {
    return fail(l, std::string(s.word) + ": missing " + std::string(o.name) + "; " + std::string(s.needs) +
                       " (" + std::string(s.usage) + ")");
}

bool read_operands(Loader& l, const Statement& s, Line& line) {
    for (uint8_t i = 0; i < s.operand_count; ++i) {
        const Operand& o = s.operands[i];
        if (line.next == l.tokens.size() || l.tokens[line.next] == ":" ||
            l.tokens[line.next].starts_with("count="))
            return missing_operand(l, s, o);
        const std::string_view token = l.tokens[line.next++];
        uint64_t value = kNoIndex;
        if ((!o.dash || token != "-") && !read_operand(l, token, o.name, o.max, value)) return false;
        line.values[i] = uint32_t(value);
    }
    return true;
}

bool at_end(Loader& l, const Line& line) {
    if (line.next == l.tokens.size()) return true;
    return fail(l, "unexpected " + quoted(l.tokens[line.next]) + " at the end of '" +
                       std::string(line.statement.usage) + "'");
}

bool header(Loader& l, const Line& line) {
    if (l.header_line != 0)
        return fail(l, "second 'kds' header (first on line " + std::to_string(l.header_line) + ")");
    l.header_line = l.line;
    if (line.values[0] != 1)
        return fail(l,
                    "unsupported KDS version " + std::to_string(line.values[0]) + " (only 'kds 1' is known)");
    return at_end(l, line);
}

bool charset(Loader& l, Line& line) {
    if (line.next == l.tokens.size())
        return fail(l, "charset: missing name (" + std::string(line.statement.usage) + ")");
    const std::string_view name = l.tokens[line.next++];
    return at_end(l, line) && set_charset(l, name);
}

bool country(Loader& l, const Line& line) {
    if (l.country_line != 0)
        return fail(l,
                    "duplicate 'country' statement (first on line " + std::to_string(l.country_line) + ")");
    l.kds.country = uint8_t(line.values[0]);
    l.country_line = l.line;
    return at_end(l, line);
}

// "duplicate WHAT (first on line N)": the statement with the same first count operands (all:
// every operand) came before.
bool duplicate(Loader& l, const std::string& what, const Line& line, size_t count = 4) {
    const size_t first = first_line_of(l, line.statement.word, line.values,
                                       std::min<size_t>(count, line.statement.operand_count));
    return fail(l,
                "duplicate " + what + (first != 0 ? " (first on line " + std::to_string(first) + ")" : ""));
}

// [count=N] : TOKENS... of a record or keyed statement, at most max_size payload bytes.
bool read_payload(Loader& l, Line& line, size_t max_size, Record& r) {
    Payload p;
    uint64_t count = 0;
    const bool counted = line.next < l.tokens.size() && l.tokens[line.next].starts_with("count=");
    if (counted && !read_operand(l, l.tokens[line.next++].substr(6), "count", 255, count)) return false;
    if (line.next == l.tokens.size() || l.tokens[line.next] != ":") {
        const std::string found =
            line.next == l.tokens.size() ? "the end of the line" : quoted(l.tokens[line.next]);
        return fail(l, "missing ':' before the payload, found " + found + " (" +
                           std::string(line.statement.usage) + ")");
    }
    for (++line.next; line.next < l.tokens.size(); ++line.next)
        if (!put_payload_token(l, l.tokens[line.next], p)) return false;
    if (p.size > max_size && !l.probing)
        return fail(l, std::string(line.statement.word) + " payload of " + std::to_string(p.size) +
                           " bytes is longer than " + std::to_string(max_size));
    r.bytes = p.bytes;
    r.size = uint8_t(std::min(p.size, max_size));
    r.count = counted ? uint8_t(count) : r.size;
    return true;
}

constexpr std::string_view kStoreFull = "more records than a KDS holds (4 GiB of record bytes)";

// Only a checking load looks for a key seen before: a fast one sorts the keys at the end. A key
// after every one stored in order is new; the others (few: files list nearly every record in
// order) are looked up among those and in seen, which thus holds only keys that came out of order.
bool first_time(const Loader& l, const RecordStore& store, std::unordered_set<uint64_t>& seen, uint32_t table,
                uint32_t index) {
    if (!l.checking || store.after_all(table, index)) return true;
    return !store.added(table, index) && seen.insert(uint64_t(table) << 32 | index).second;
}

bool record(Loader& l, Line& line) {
    Record r;
    if (!read_payload(l, line, kMaxRecord, r)) return false;
    if (l.probing && line.values[0] != 10) return true;  // the language lookup keeps table 10 alone
    const uint64_t key = record_key(line.values[0], uint16_t(line.values[1]), uint16_t(line.values[2]));
    if (!first_time(l, l.kds.records, l.seen_records, line.values[0], uint32_t(key)))
        return duplicate(l,
                         "record " + std::string(l.tokens[1]) + " " + std::string(l.tokens[2]) + " " +
                             std::string(l.tokens[3]),
                         line);
    if (!l.kds.records.add(line.values[0], uint32_t(key), r.bytes.data(), r.size, r.count))
        return fail(l, kStoreFull);
    check_language(l, key, {r.bytes.data(), r.size, r.count});
    return true;
}

bool keyed(Loader& l, Line& line) {
    Record r;
    if (!read_payload(l, line, kMaxKeyedRecord, r)) return false;
    if (l.probing) return true;
    if (!first_time(l, l.kds.keyed, l.seen_keyed, line.values[0], line.values[1]))
        return duplicate(l, "keyed record " + std::string(l.tokens[1]) + " " + std::string(l.tokens[2]),
                         line);
    if (!l.kds.keyed.add(line.values[0], line.values[1], r.bytes.data(), r.size, r.count))
        return fail(l, kStoreFull);
    return true;
}

bool device(Loader& l, const Line& line) {
    if (!l.kds.devices.emplace(uint16_t(line.values[0]), uint8_t(line.values[1])).second)
        return duplicate(l, "device " + std::to_string(line.values[0]), line, 1);
    return at_end(l, line);
}

bool port(Loader& l, Line& line) {
    const bool invalid = line.next < l.tokens.size() && l.tokens[line.next] == "invalid";
    if (invalid) ++line.next;
    const uint32_t key = port_key(uint8_t(line.values[0]), uint8_t(line.values[1]), uint8_t(line.values[2]));
    if (!l.kds.ports.emplace(key, Port{uint16_t(line.values[3]), !invalid}).second)
        return duplicate(l,
                         "port " + std::to_string(line.values[0]) + " " + std::to_string(line.values[1]) +
                             " " + std::to_string(line.values[2]),
                         line, 3);
    return at_end(l, line);
}

bool phyport(Loader& l, const Line& line) {
    const uint16_t key = phyport_key(uint8_t(line.values[0]), uint8_t(line.values[1]));
    if (!l.kds.phyports.emplace(key, uint16_t(line.values[2])).second)
        return duplicate(
            l, "phyport " + std::to_string(line.values[0]) + " " + std::to_string(line.values[1]), line, 2);
    return at_end(l, line);
}

const Statement* find_statement(std::string_view word) {
    for (const Statement& s : kStatements)
        if (s.word == word) return &s;
    return nullptr;
}

bool unknown_statement(Loader& l, std::string_view word) {
    std::string known;
    for (const Statement& s : kStatements) {
        if (word.size() > 2 && distance(word, s.word) <= 2)
            return fail(
                l, "unknown statement " + quoted(word) + "; did you mean '" + std::string(s.word) + "'?");
        known += (known.empty() ? "" : ", ") + std::string(s.word);
    }
    return fail(l, "unknown statement " + quoted(word) + " (statements: " + known + ")");
}

bool load_statement(Loader& l) {
    const Statement* s = find_statement(l.tokens[0]);
    if (s == nullptr) return unknown_statement(l, l.tokens[0]);
    // A check that goes on after a fault names a missing header once.
    if (l.header_line == 0 && !l.headless && s->stmt != Stmt::Header) {
        l.headless = true;
        return fail(l, "missing 'kds 1' header before " + quoted(s->word));
    }
    Line line{*s, {}, 1};
    if (!read_operands(l, *s, line)) {
        if (s->stmt == Stmt::Header && l.header_line == 0) l.header_line = l.line;  // faulty, but there
        return false;
    }
    if ((s->stmt == Stmt::Record || s->stmt == Stmt::Keyed) && l.payload_line == 0) l.payload_line = l.line;
    switch (s->stmt) {
        case Stmt::Header: return header(l, line);
        case Stmt::Charset: return charset(l, line);
        case Stmt::Country: return country(l, line);
        case Stmt::Record: return record(l, line);
        case Stmt::Keyed: return keyed(l, line);
        case Stmt::Device: return device(l, line);
        case Stmt::Port: return port(l, line);
        case Stmt::Phyport: return phyport(l, line);
    }
    return false;
}

}  // namespace

namespace {

bool load_line(Loader& l, std::string_view line) {
    ++l.line;
    if (line.ends_with('\r')) line.remove_suffix(1);  // CR LF line ends
    if (line.size() > kMaxLineSize) return fail(l, long_line_message());
    if (!split_line(l, line)) return false;
    return l.tokens.empty() || load_statement(l);
}

// Lines of the text that start with an 'r', at least one: the records it holds, as a record line
// starts with its statement's word. Comments and blank lines, however many, reserve nothing; a
// record line indented is not counted, and the store grows for it. Line feeds followed by an 'r'
// are counted 16 bytes at a time, each lane of a block counting down from 0 for at most 127 blocks.
// (A memchr call per line makes a load 3 % dearer, std::count 50 %.)
size_t record_lines(std::string_view text) {
    using Block = signed char __attribute__((vector_size(16)));
    constexpr size_t kBlock = sizeof(Block), kBlocksPerCount = 127;
    size_t lines = 1 + text.starts_with('r'), i = 0;
    while (text.size() - i > kBlock) {
        Block counts{};
        for (size_t n = 0; n < kBlocksPerCount && text.size() - i > kBlock; ++n, i += kBlock) {
            Block block, next;
            std::memcpy(&block, text.data() + i, kBlock);
            std::memcpy(&next, text.data() + i + 1, kBlock);
            counts += (block == '\n') & (next == 'r');  // -1 in each lane that starts a record line
        }
        for (size_t lane = 0; lane < kBlock; ++lane) lines += size_t(-counts[lane]);
    }
    for (; i + 1 < text.size(); ++i) lines += text[i] == '\n' && text[i + 1] == 'r';
    return lines;
}

}  // namespace

namespace {

// After a fault: whether a checking load that goes on after faults takes the next line.
bool go_on(Loader& l) {
    if (!l.checking || l.max_errors <= 1) return false;
    l.errors.emplace_back(l.line, l.error);
    if (l.errors.size() < l.max_errors) return true;
    l.errors.emplace_back(
        l.line, located(l.name, l.line,
                        "too many errors (" + std::to_string(l.max_errors) + "); the check stops here"));
    return false;
}

}  // namespace

bool load_text(Loader& l, std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    // Text holds no NUL byte; a binary file does, and its lines are no statements to list one by one.
    if (const auto* nul =
            text.empty() ? nullptr : static_cast<const char*>(std::memchr(text.data(), '\0', text.size()))) {
        l.line = 1 + size_t(std::count(text.data(), nul, '\n'));
        return fail(l, kBinaryMessage);
    }
    if (!l.probing) l.kds.records.reserve(record_lines(text));
    // A checking or probing load does more for a record than the plain lines do.
    const bool plain = l.plain_lines && !l.checking && !l.probing;
    const char* at = text.data();
    const char* const end = at + text.size();
    // Lines that start before it end with a line feed; the last line may come without one.
    const char* const fed = at + (text.rfind('\n') + 1);  // npos + 1: none
    while (at != end) {
        if (plain && l.header_line != 0 && (at = load_plain_lines(l, at, fed, end)) == end) break;
        const auto* stop = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!load_line(l, std::string_view(at, size_t((stop != nullptr ? stop : end) - at))) && !go_on(l))
            return false;
        at = stop != nullptr ? stop + 1 : end;
    }
    finish_warnings(l);
    if (l.header_line == 0 && !l.headless) {
        l.line = 1;
        fail(l, "missing 'kds 1' header: no statements");
        return go_on(l), false;
    }
    const bool keyed_unique = l.kds.keyed.finish();  // both stores are finished either way
    const bool records_unique = l.kds.records.finish(&l.kds.keyed);
    if (!l.errors.empty()) return false;  // a check that went on: the statements without a fault
    if (records_unique && keyed_unique) return true;
    return fail(l, "duplicate records");  // a fast load only: the checking load names the line
}

namespace {

constexpr size_t kMaxKdsSize = DTB_MAX_KDS_SIZE;

// The message, cut to fit size with its NUL; no buffer, no message.
void put_error(char* error, size_t size, std::string_view message) {
    if (error == nullptr || size == 0) return;
    const size_t n = std::min(message.size(), size - 1);
    std::memcpy(error, message.data(), n);
    error[n] = '\0';
}

// "NAME: what" as put_error writes it, the name's control bytes as \xNN; allocates nothing, as
// memory may have run out. Returns null, for the caller to return.
void* refuse(std::string_view name, std::string_view what, char* error, size_t size) {
    if (error == nullptr || size == 0) return nullptr;
    size_t n = 0;
    const auto put = [&](char c) {
        if (n + 1 < size) error[n++] = c;
    };
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            put(c);
            continue;
        }
        for (const char e : {'\\', 'x', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]}) put(e);
    }
    for (const char c : std::string_view(": ")) put(c);
    for (const char c : what) put(c);
    error[n] = '\0';
    return nullptr;
}

struct CloseFile {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, CloseFile>;

// The whole of a file, read into one buffer of the file's size.
struct FileText {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

enum class Read { Whole, TooLarge, NoText, Failed };

// Reads until the end of the file, at most kMaxKdsSize bytes: a file that says it is larger is
// refused before a byte is read, one that gives more (a pipe, a device) once it has. Into a buffer
// of the file's size when it keeps the size it had when opened, a larger one when it grows
// meanwhile; a block at a time, so that a line longer than any statement or a NUL byte ends the
// read at once (the buffer's pages beyond are never touched).
Read read_all(FILE* file, FileText& text, LineWatch& lines, LineWatch::Fault& fault) {
    struct stat status;
    const bool sized = fstat(fileno(file), &status) == 0 && status.st_size > 0;
    if (sized && uint64_t(status.st_size) > kMaxKdsSize) return Read::TooLarge;
    size_t capacity = sized ? size_t(status.st_size) + 1 : 65536;  // + 1: the end shows at once
    text.data = std::make_unique_for_overwrite<char[]>(capacity);
    while (true) {
        const size_t want = std::min(LineWatch::kBlock, capacity - text.size);
        const size_t got = std::fread(text.data.get() + text.size, 1, want, file);
        fault = lines.took({text.data.get(), text.size + got}, text.size, text.size + got);
        text.size += got;
        if (fault != LineWatch::kNone) return Read::NoText;
        if (got < want) break;
        if (text.size < capacity) continue;
        if (capacity > kMaxKdsSize) return Read::TooLarge;
        const size_t larger_capacity = std::min(capacity * 2, kMaxKdsSize + 1);
        auto larger = std::make_unique_for_overwrite<char[]>(larger_capacity);
        std::memcpy(larger.get(), text.data.get(), text.size);
        text.data = std::move(larger);
        capacity = larger_capacity;
    }
    return std::ferror(file) == 0 ? Read::Whole : Read::Failed;
}

// "PATH:0: what: cause" for a file that gives no text.
void* file_error(const char* path, const char* what, int cause, char* error, size_t error_size) {
    put_error(error, error_size, located(path, 0, std::string(what) + ": " + std::strerror(cause)));
    return nullptr;
}

}  // namespace

// A fast load first, and when that fails, a checking load that names the first fault by its line.
Kds* load_kds(std::string_view name, std::string_view source, std::string& error, bool plain_lines,
              int language) {
    for (const bool checking : {false, true}) {
        auto kds = std::make_unique<Kds>();
        Loader l(name, source, *kds, checking);
        l.plain_lines = plain_lines;
        l.target_language = language;
        if (load_text(l, source)) return kds.release();
        error = l.error;
    }
    return nullptr;
}

// dtb_check: a load, and when it fails a checking load that goes on after each fault. The errors
// and warnings go into lines in the order of their lines; returns the number of errors.
size_t check_text(std::string_view name, std::string_view source, size_t max_errors,
                  std::unique_ptr<Kds>& kds, std::vector<std::pair<size_t, std::string>>& lines) {
    std::string error;
    kds.reset(load_kds(name, source, error));
    if (kds != nullptr) {
        for (const std::string& w : kds->warnings) lines.emplace_back(0, w);
        return 0;
    }
    kds = std::make_unique<Kds>();
    Loader l(name, source, *kds, true);
    l.max_errors = std::max<size_t>(max_errors, 1);
    load_text(l, source);
    lines = std::move(l.errors);
    if (lines.empty()) lines.emplace_back(l.line, error);
    const size_t faults = lines.size();
    for (size_t i = 0; i < kds->warnings.size(); ++i)
        lines.emplace_back(l.warning_lines[i], kds->warnings[i]);
    if (faults > l.max_errors) kds.reset();  // stopped part-way: what loaded is not the file's
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return faults;
}

}  // namespace dtb

extern "C" {

// No exception leaves these functions: memory that runs out fails the call like any fault.
void* dtb_parse(const char* text, size_t size, const char* name, char* error, size_t error_size) {
    const std::string_view shown = name != nullptr ? name : "<memory>";
    if (text == nullptr) size = 0;
    if (size > dtb::kMaxKdsSize) return dtb::refuse(shown, "file too large", error, error_size);
    try {
        std::string message;
        dtb::Kds* kds = dtb::load_kds(shown, std::string_view(text, size), message);
        if (kds == nullptr) dtb::put_error(error, error_size, message);
        return kds;
    } catch (const std::bad_alloc&) {
        return dtb::refuse(shown, "out of memory", error, error_size);
    } catch (const std::length_error&) {
        return dtb::refuse(shown, "out of memory", error, error_size);
    }
}

void* dtb_parse_in(const char* text, size_t size, const char* name, unsigned language, char* error,
                   size_t error_size) {
    const std::string_view shown = name != nullptr ? name : "<memory>";
    if (text == nullptr) size = 0;
    if (size > dtb::kMaxKdsSize) return dtb::refuse(shown, "file too large", error, error_size);
    if (language > 0xFF)
        return dtb::refuse(shown, "no language " + std::to_string(language), error, error_size);
    try {
        std::string message;
        dtb::Kds* kds = dtb::load_kds(shown, std::string_view(text, size), message, true, int(language));
        if (kds == nullptr) dtb::put_error(error, error_size, message);
        if (kds != nullptr) dtb_set_language(kds, language);
        return kds;
    } catch (const std::bad_alloc&) {
        return dtb::refuse(shown, "out of memory", error, error_size);
    } catch (const std::length_error&) {
        return dtb::refuse(shown, "out of memory", error, error_size);
    }
}

void* dtb_check(const char* text, size_t size, const char* name, size_t max_errors, dtb_report report,
                void* user, size_t* errors) {
    const std::string_view shown = name != nullptr ? name : "<memory>";
    if (text == nullptr) size = 0;
    std::vector<std::pair<size_t, std::string>> lines;  // the errors, then the warnings
    size_t faults = 1;
    std::unique_ptr<dtb::Kds> kds;
    char refused[256];
    if (size > dtb::kMaxKdsSize) {
        lines.emplace_back(0, (dtb::refuse(shown, "file too large", refused, sizeof refused), refused));
    } else {
        try {
            faults = dtb::check_text(shown, std::string_view(text, size), max_errors, kds, lines);
        } catch (const std::bad_alloc&) {
            kds.reset();
            lines.assign(1, {0, (dtb::refuse(shown, "out of memory", refused, sizeof refused), refused)});
        }
    }
    if (errors != nullptr) *errors = faults;
    for (const auto& [line, message] : lines)
        if (report != nullptr) report(user, message.c_str());
    return kds.release();
}

void* dtb_open(const char* path, char* error, size_t error_size) {
    if (path == nullptr) return dtb::file_error("<no path>", "cannot open", EINVAL, error, error_size);
    const dtb::File file(platform::open_file(path, "rb"));
    if (!file) return dtb::file_error(path, "cannot open", errno, error, error_size);
    dtb::FileText text;
    dtb::LineWatch lines;
    dtb::LineWatch::Fault fault = dtb::LineWatch::kNone;
    try {
        switch (dtb::read_all(file.get(), text, lines, fault)) {
            case dtb::Read::Whole: break;
            case dtb::Read::TooLarge: return dtb::refuse(path, "file too large", error, error_size);
            case dtb::Read::NoText:
                dtb::put_error(error, error_size,
                               dtb::located(path, lines.line({text.data.get(), text.size}),
                                            dtb::LineWatch::message(fault)));
                return nullptr;
            case dtb::Read::Failed: return dtb::file_error(path, "cannot read", errno, error, error_size);
        }
    } catch (const std::bad_alloc&) {
        return dtb::refuse(path, "out of memory", error, error_size);
    }
    return dtb_parse(text.data.get(), text.size, path, error, error_size);
}

}  // extern "C"
