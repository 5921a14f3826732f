// The command's views of a KDS built from the fuzz bytes, and of the change from a second one: the
// export in both formats, the HTML page of each and of the change, the change list and the sheet of
// every station and trunk. What must always hold: every JSON Lines line is one valid JSON value, every
// CSV row has the header's fields, a page is well-formed UTF-8 HTML with every element closed in
// order, the sheets are UTF-8, and neither the both-ways difference nor the change list finds anything
// between a KDS and a copy of it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "changes/change_list.h"
#include "html/page.h"
#include "html/printout_page.h"
#include "kds_builder.h"
#include "kdsprint.h"
#include "utf8.h"
#include "views/export.h"
#include "views/model.h"
#include "views/text_views.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool well_formed_utf8(std::string_view text) {
    for (size_t at = 0, n; at < text.size(); at += n)
        if ((n = utf8_sequence(text.substr(at))) == 0) return false;
    return true;
}

// A strict reader of one JSON value (RFC 8259): true when s holds exactly one, blanks around it.
class Json {
  public:
    static bool valid(std::string_view s) {
        Json j{s};
        return j.value(0) && (j.blanks(), j.at_ == s.size());
    }

  private:
    explicit Json(std::string_view s) : s_(s) {}
    std::string_view s_;
    size_t at_ = 0;

    bool more() const { return at_ < s_.size(); }
    char peek() const { return more() ? s_[at_] : '\0'; }
    bool eat(char c) { return peek() == c ? (++at_, true) : false; }
    void blanks() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
    }
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    bool digits() {
        const size_t from = at_;
        while (peek() >= '0' && peek() <= '9') ++at_;
        return at_ > from;
    }
    bool number() {
        eat('-');
        if (!eat('0') && !digits()) return false;
        if (eat('.') && !digits()) return false;
        if ((eat('e') || eat('E')) && ((eat('+') || eat('-')), !digits())) return false;
        return true;
    }
    bool string() {
        if (!eat('"')) return false;
        while (more()) {
            const auto c = uint8_t(s_[at_]);
            if (c == '"') return ++at_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                ++at_;
                if (eat('u')) {
                    for (int i = 0; i < 4; ++i, ++at_)
                        if (!more() || !std::isxdigit(uint8_t(s_[at_]))) return false;
                } else if (!more() ||
                           std::string_view("\"\\/bfnrt").find(s_[at_++]) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            const size_t n = utf8_sequence(s_.substr(at_));
            if (n == 0) return false;
            at_ += n;
        }
        return false;
    }
    template <typename Member>
    bool list(char close, Member member, int depth) {
        blanks();
        if (eat(close)) return true;
        do {
            if (!member(depth)) return false;
            blanks();
        } while (eat(',') && (blanks(), true));
        return eat(close);
    }
    bool value(int depth) {
        if (depth > 64) return false;
        blanks();
        const char c = peek();
        if (c == '{')
            return ++at_, list(
                              '}', [this](int d) { return string() && (blanks(), eat(':')) && value(d + 1); },
                              depth);
        if (c == '[')
            return ++at_, list(
                              ']', [this](int d) { return value(d + 1); }, depth);
        if (c == '"') return string();
        if (c == 't') return word("true");
        if (c == 'f') return word("false");
        if (c == 'n') return word("null");
        return number();
    }
};

void require_json_lines(std::string_view text) {
    require(text.empty() || text.back() == '\n');
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        require(Json::valid(text.substr(at, end - at)));
        at = end + 1;
    }
}

// Fields of each CSV row (RFC 4180: CR LF row ends, quoted fields with doubled quotes): every row
// has as many as the header.
void require_csv_rows(std::string_view text) {
    size_t header = 0, fields = 1;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '"') {
            for (++at;; ++at) {
                require(at < text.size());
                if (text[at] != '"') continue;
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            require(at == text.size() || text[at] == ',' || text[at] == '\r');
            continue;
        }
        if (text[at] == ',') {
            ++fields;
        } else if (text[at] == '\r') {
            require(at + 1 < text.size() && text[at + 1] == '\n');
            if (header == 0) header = fields;
            require(fields == header);
            fields = 1;
            ++at;
        } else {
            require(text[at] != '\n');
        }
        ++at;
    }
    require(text.empty() || text.ends_with("\r\n"));
}

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// The page: UTF-8; every '<' starts a tag, a closing tag closes the element opened last (but for
// the void elements), each attribute value is quoted without quotes or '<' inside, every '&' starts
// a character reference; the style and the script are raw text up to their closing tags.
void require_well_formed_page(std::string_view page) {
    require(well_formed_utf8(page));
    require(page.starts_with("<!DOCTYPE html>\n"));
    const std::string_view voids[] = {"meta", "input", "br", "img", "link", "hr", "col", "wbr"};
    std::vector<std::string_view> open;
    for (size_t at = page.find('\n') + 1; at < page.size();) {
        const char c = page[at];
        if (c == '&') {
            const size_t end = page.find(';', at);
            require(end != std::string_view::npos && end - at >= 2 && end - at <= 10);
            for (size_t i = at + 1; i < end; ++i) require(std::isalnum(uint8_t(page[i])) || page[i] == '#');
            at = end + 1;
            continue;
        }
        if (c == '>') std::abort();
        if (c != '<') {
            ++at;
            continue;
        }
        const bool closing = page.substr(at, 2) == "</";
        size_t i = at + (closing ? 2 : 1);
        const size_t name_start = i;
        while (i < page.size() && is_name_char(page[i])) ++i;
        const std::string_view name = page.substr(name_start, i - name_start);
        require(!name.empty());
        if (closing) {
            require(!open.empty() && open.back() == name && i < page.size() && page[i] == '>');
            open.pop_back();
            at = i + 1;
            continue;
        }
        // Attributes: name, or name="value".
        while (true) {
            while (i < page.size() && page[i] == ' ') ++i;
            require(i < page.size());
            if (page[i] == '>') break;
            const size_t attribute = i;
            while (i < page.size() && (is_name_char(page[i]) || page[i] == '_')) ++i;
            require(i > attribute);
            if (page[i] != '=') continue;
            require(page.substr(i, 2) == "=\"");
            const size_t end = page.find('"', i + 2);
            require(end != std::string_view::npos);
            require(page.substr(i + 2, end - i - 2).find('<') == std::string_view::npos);
            i = end + 1;
        }
        at = i + 1;
        if (name == "style" || name == "script") {
            const std::string end = "</" + std::string(name) + ">";
            const size_t stop = page.find(end, at);
            require(stop != std::string_view::npos);
            at = stop + end.size();
            continue;
        }
        bool is_void = false;
        for (std::string_view v : voids) is_void = is_void || v == name;
        if (!is_void) open.push_back(name);
    }
    require(open.empty());
}

void check_printout(const views::Printout& p) {
    // The used entries, as export writes them by default: --all adds only rows of empty cells.
    const views::Source source = {"fuzz \xE9.kds", views::system_name(p)};
    require_json_lines(views::export_records(p, source, views::Format::JsonLines, false));
    require_csv_rows(views::export_header(views::Format::Csv) +
                     views::export_records(p, source, views::Format::Csv, false));
    require_well_formed_page(
        page::write_page(page::printout_page(p, {"fuzz \xE9.kds", ""}, {"fuzz", false})));
    // The sheet of every station and trunk the printout lists.
    std::vector<std::pair<views::EntityKind, std::string>> seen;
    for (const views::Section& s : p.sections)
        for (const views::Entry& e : s.entries) {
            if ((e.entity_kind != KDS_ENTITY_STATION && e.entity_kind != KDS_ENTITY_TRUNK) ||
                e.entity.empty())
                continue;
            const std::pair<views::EntityKind, std::string> entity{e.entity_kind, e.entity};
            bool known = false;
            for (const auto& x : seen) known = known || x == entity;
            if (known || seen.size() >= 8) continue;  // a few sheets: each walks the whole printout
            seen.push_back(entity);
            const auto entries = views::entries_of(p, e.entity_kind, e.entity);
            require(!entries.empty());
            require(well_formed_utf8(views::entity_sheet(p, entries, false)));
        }
}

// The both-ways difference of a KDS against itself: no changed, added or removed entry.
void require_no_difference(void* kds, int mode) {
    const KdsDeltaOptions both = {KDS_DELTA_BOTH, "a", "b", 1, 0};
    KdsChangeCounts counts = {1, 1, 1};
    require(PrintDeltaKDSWith(mode, kds, kds, "a", "b", fuzz_output_path().c_str(), &both, &counts) == 1);
    require(counts.changed == 0 && counts.added == 0 && counts.removed == 0);
}

// The change list of a KDS against a copy loaded from the same text: empty.
void require_no_change(const std::string& text, const views::Printout& printout, int mode) {
    const FuzzKds copy(text);
    require(copy.get() != nullptr);
    views::Printout copy_printout;
    require(views::build_printout(mode, copy.get(), copy_printout));
    require(changes::compare(printout, copy_printout).changes.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // KDS text that loads is the new KDS, the old one is built from its bytes; other input is split.
    std::string new_text = kds_text_in(data, size), old_text;
    if (!new_text.empty()) {
        FuzzedDataProvider in(data, size);
        old_text = kds_text_from(in);
    } else {
        old_text = kds_text_of(data, size / 2);
        new_text = kds_text_of(data + size / 2, size - size / 2);
    }
    const FuzzKds old_kds(old_text), new_kds(new_text);
    if (old_kds.get() == nullptr || new_kds.get() == nullptr) return 0;
    const int mode = int(size % 2);
    views::Printout old_printout, new_printout;
    require(views::build_printout(mode, old_kds.get(), old_printout));
    require(views::build_printout(mode, new_kds.get(), new_printout));
    check_printout(new_printout);
    const changes::ChangeList list = changes::compare(old_printout, new_printout);
    require_json_lines(changes::json_lines(list));
    require(well_formed_utf8(changes::text_lines(list, false)));
    require_well_formed_page(page::write_page(
        page::change_page(old_printout, new_printout, {"old\xFF", ""}, {"new", ""}, {"fuzz", false})));
    require_no_difference(new_kds.get(), mode);
    require_no_change(new_text, new_printout, mode);
    return 0;
}
