#include "printout_page.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "escape.h"
#include "kdsprint.h"
#include "kdsprint/changes/change_list.h"
#include "languages.h"
#include "words.h"

namespace page {
namespace {

// ORDER LANG: the language tag of each printout language, by its number in table 10.
// clang-format off
constexpr const char* kLanguageTags[] = {
    "de-DE", "en-US", "fr", "en-GB", "es", "it", "nl", "pt", "fi", "cs", "da", "sv", "no", "tr", "de-AT",
    "pl",    "hu",    "ru", "el",    "sk", "hr", "zh", "lt", "lv", "et", "sl", "ca",
};
// clang-format on

// The settings the title block and the sheets take their names from, by menu path.
constexpr std::string_view kSystemNamePath = "116";
constexpr std::string_view kStationNamePath = "1412";

// Texts of the printout's language: the captions of the station menu and of one station.
constexpr unsigned kStationsText = 422;
constexpr unsigned kStationText = 668;

std::string language_text(int language, unsigned id) {
    const char* text = KdsLanguageText(language, id);
    return text != nullptr ? to_utf8(text, language_code_page(language)) : std::string();
}

// The text of each language's name (table 10's value texts), ORDER LANG; 0: the catalog has none.
// clang-format off
constexpr unsigned kLanguageNameTexts[] = {
    606, 0,   609, 607, 612, 611, 608, 613, 610, 923, 925, 927, 926, 924,
    937, 955, 956, 957, 958, 1486, 1487, 1526, 1673, 1674, 1672, 335, 336,
};
// clang-format on

// The printout's language as it names itself, or as the command does where the catalog has no name.
std::string language_name(int language, const std::string& fallback) {
    const bool named = language >= 0 && size_t(language) < std::size(kLanguageNameTexts) &&
                       kLanguageNameTexts[language] != 0;
    const std::string name = named ? language_text(language, kLanguageNameTexts[language]) : "";
    return name.empty() ? fallback : name;
}

std::string text_of(words::Word id, int language) { return std::string(words::word(id, language)); }

page::Words page_words(int language) {
    using words::Word;
    page::Words w;
    w.contents = text_of(Word::contents, language);
    w.change_list = text_of(Word::change_list, language);
    w.no_changes = text_of(Word::no_changes, language);
    w.filter = text_of(Word::filter, language);
    w.filter_hint = text_of(Word::filter_hint, language);
    w.show_unused = text_of(Word::show_unused, language);
    w.old_side = text_of(Word::old_kds, language);
    w.new_side = text_of(Word::new_kds, language);
    w.page_of = text_of(Word::page_of, language);
    w.rows_counted = words::plural_forms(words::Plural::rows, language);
    return w;
}

std::string script_word(const Printing& printing, int language) {
    return text_of(printing.short_script ? words::Word::short_script : words::Word::main_script, language);
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

Label label_of(const views::Cell& c) { return {c.title, c.menu_names, c.menu_path}; }

std::vector<std::string> common_prefix(std::vector<std::string> a, const std::vector<std::string>& b) {
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    a.erase(differ.first, a.end());
    return a;
}

bool is_setting(const views::Section& s) {
    return std::all_of(s.entries.begin(), s.entries.end(), [](const views::Entry& e) {
        return e.kind == views::LineKind::Setting && !e.cells.empty();
    });
}

// The cell that titles a setting: its first value cell, or its first cell.
const views::Cell& setting_cell(const views::Entry& e) {
    for (const views::Cell& c : e.cells)
        if (!c.key) return c;
    return e.cells[0];
}

std::vector<std::string> parent_menus(const views::Cell& c) {
    std::vector<std::string> menus = c.menu_names;
    if (!menus.empty()) menus.pop_back();
    return menus;
}

// The entry whose cells lay out the section's columns: the one with the most.
const views::Entry& widest_entry(const views::Section& s) {
    return *std::max_element(
        s.entries.begin(), s.entries.end(),
        [](const views::Entry& a, const views::Entry& b) { return a.cells.size() < b.cells.size(); });
}

// A list whose entries print their number: it heads the row, and its title is what the heading
// lines show before the first column.
struct Numbering {
    bool numbered = false;
    bool in_cells = false;  // the number is the entry's first cell too
    std::string title;
};

Numbering numbering_of(const views::Printout& p, const views::Section& s) {
    Numbering n;
    for (const views::Entry& e : s.entries) {
        if (e.entity.empty()) continue;
        n.numbered = true;
        n.in_cells =
            !e.cells.empty() && e.cells[0].menu_path.empty() && e.cells[0].value == trimmed(e.entity);
        break;
    }
    if (!n.numbered) return n;
    const views::Entry& layout = widest_entry(s);
    const size_t first = n.in_cells ? (layout.cells.size() > 1 ? layout.cells[1].column : 0)
                                    : (layout.cells.empty() ? 0 : layout.cells[0].column);
    for (const size_t h : s.heading) {
        if (n.in_cells) break;
        const std::string& bytes = p.lines[h].bytes;
        n.title = trimmed(
            to_utf8(std::string_view(bytes).substr(0, std::min<size_t>(first, bytes.size())), p.code_page));
        if (!n.title.empty()) break;
    }
    if (n.in_cells) n.title = layout.cells[0].title;
    return n;
}

// Sections are laid out only when they have entries; the first one's script position names them.
unsigned position_of(const views::Section& s) { return s.entries.empty() ? 0 : s.entries[0].position; }
std::string section_id(const views::Section& s) { return "s-" + std::to_string(position_of(s)); }

// The title of a list: its heading without the number's column title; when that is only the
// column titles, they are listed apart (the first three).
std::string list_title(const views::Section& s, const Section& laid_out) {
    const size_t first = laid_out.numbered ? 1 : 0;
    std::string title = s.title;
    if (first == 1 && title.starts_with(laid_out.columns[0].text + " "))
        title.erase(0, laid_out.columns[0].text.size() + 1);
    std::string joined, listed;
    for (size_t i = first; i < laid_out.columns.size(); ++i) {
        joined += (i == first ? "" : " ") + laid_out.columns[i].text;
        if (i < first + 3) listed += (i == first ? "" : ", ") + laid_out.columns[i].text;
    }
    if (laid_out.columns.size() > first + 3) listed += ", \xE2\x80\xA6";
    if (!title.empty() && title != joined) return title;
    // Numbered columns ("1 2 3 ...") name nothing: the menu of the first one does.
    const bool numbers = listed.find_first_not_of("0123456789, \xE2\x80\xA6") == std::string::npos;
    if (numbers && laid_out.columns.size() > first && !laid_out.columns[first].menus.empty())
        return laid_out.columns[first].menus.back();
    return listed;
}

// The menu that a list's menu paths lead to: the one its columns share; a list of one column is
// listed under the menu of its setting.
std::vector<std::string> list_menu(const views::Entry& layout) {
    bool first = true;
    std::vector<std::string> menu;
    for (const views::Cell& c : layout.cells) {
        if (c.menu_names.empty()) continue;
        menu = first ? c.menu_names : common_prefix(menu, c.menu_names);
        first = false;
    }
    for (const views::Cell& c : layout.cells)
        if (!menu.empty() && c.menu_names == menu) menu.pop_back();
    return menu;
}

Section list_section(const views::Printout& p, const views::Section& s, const std::string& sheet_prefix) {
    Section out;
    out.id = section_id(s);
    const Numbering n = numbering_of(p, s);
    const views::Entry& layout = widest_entry(s);
    out.numbered = n.numbered;
    if (n.numbered) out.columns.push_back({n.title, {}, ""});
    for (size_t i = n.in_cells ? 1 : 0; i < layout.cells.size(); ++i)
        out.columns.push_back(label_of(layout.cells[i]));
    out.menu = list_menu(layout);
    out.title = list_title(s, out);
    for (const views::Entry& e : s.entries) {
        Row r;
        r.mark = e.used() ? Mark::Plain : Mark::Unused;
        r.key = std::to_string(e.index);
        for (const Row& earlier : out.rows)
            if (earlier.key == r.key) r.key += "+";
        if (n.numbered) r.cells.push_back(trimmed(e.entity));
        for (size_t i = n.in_cells ? 1 : 0; i < e.cells.size(); ++i) r.cells.emplace_back(e.cells[i].value);
        if (!sheet_prefix.empty() && e.entity_kind == KDS_ENTITY_STATION && e.used() && !e.entity.empty())
            r.sheet = sheet_prefix + id_part(trimmed(e.entity));
        out.rows.push_back(std::move(r));
    }
    return out;
}

// A setting's row: its title and menu path, and its values (a setting may print several).
Row setting_row(const views::Entry& e) {
    const views::Cell& c = setting_cell(e);
    std::string value;
    bool used = false;
    for (const views::Cell& v : e.cells) {
        if (v.key) continue;
        value += (value.empty() ? "" : " ") + std::string(v.value);
        used |= !v.empty();
    }
    return {used ? Mark::Plain : Mark::Unused, label_of(c), {value}, {}, {}, std::to_string(e.position)};
}

// Single settings in a row that sit in one menu make one table, named after that menu.
Section settings_section(const std::vector<const views::Entry*>& run, const std::string& fallback_title) {
    Section out;
    out.id = "s-" + std::to_string(run.front()->position);
    out.settings = true;
    for (const views::Entry* e : run) out.rows.push_back(setting_row(*e));
    const views::Cell& first = setting_cell(*run.front());
    out.menu = parent_menus(first);
    if (run.size() == 1 || out.menu.empty()) {
        out.title = first.title.empty() ? fallback_title : first.title;
        return out;
    }
    out.title = out.menu.back();
    out.menu.pop_back();
    return out;
}

std::string value_at(const views::Printout& p, std::string_view path) {
    for (const views::Section& s : p.sections)
        for (const views::Entry& e : s.entries)
            for (const views::Cell& c : e.cells)
                if (c.menu_path == path && !c.empty()) return std::string(c.value);
    return {};
}

bool names_a_menu(const Section& s) {
    for (const Label& l : s.columns)
        if (!l.menus.empty()) return true;
    for (const Row& r : s.rows)
        if (!r.label.menus.empty()) return true;
    return false;
}

void add_sections(const views::Printout& p, Page& page) {
    std::vector<const views::Entry*> run;
    std::string run_title;
    const auto close_run = [&] {
        if (!run.empty()) page.sections.push_back(settings_section(run, run_title));
        run.clear();
    };
    for (const views::Section& s : p.sections) {
        if (s.entries.empty()) continue;
        if (!is_setting(s)) {
            close_run();
            page.sections.push_back(list_section(p, s, "station-"));
            continue;
        }
        for (const views::Entry& e : s.entries) {
            if (!run.empty() && parent_menus(setting_cell(*run.front())) != parent_menus(setting_cell(e)))
                close_run();
            if (run.empty()) run_title = s.title;
            run.push_back(&e);
        }
    }
    close_run();
    // A section whose columns name no menu is listed where the printout puts it: under the menu
    // of the section before it.
    for (size_t i = 1; i < page.sections.size(); ++i)
        if (!names_a_menu(page.sections[i])) page.sections[i].menu = page.sections[i - 1].menu;
}

// One sheet per station with a used entry, in the order the printout first shows them.
void add_station_sheets(const views::Printout& p, Page& page) {
    const std::string station = language_text(p.language, kStationText);
    std::vector<std::string> numbers;
    for (const views::Section& s : p.sections)
        for (const views::Entry& e : s.entries)
            if (e.entity_kind == KDS_ENTITY_STATION && e.used() && !e.entity.empty() &&
                std::find(numbers.begin(), numbers.end(), trimmed(e.entity)) == numbers.end())
                numbers.push_back(trimmed(e.entity));
    for (const std::string& number : numbers) {
        Sheet sheet{"station-" + id_part(number), station + " " + number, "", number, {}};
        for (const views::EntityEntry& found : views::entries_of(p, KDS_ENTITY_STATION, number)) {
            Section group;
            group.id = section_id(*found.section);
            group.settings = true;
            const Numbering n = numbering_of(p, *found.section);
            for (size_t i = n.in_cells ? 1 : 0; i < found.entry->cells.size(); ++i) {
                const views::Cell& c = found.entry->cells[i];
                group.rows.push_back({c.empty() ? Mark::Unused : Mark::Plain,
                                      label_of(c),
                                      {std::string(c.value)},
                                      {},
                                      {},
                                      {}});
                if (c.menu_path == kStationNamePath && !c.empty()) sheet.name = c.value;
            }
            for (const Section& listed : page.sections)
                if (listed.id == group.id) group.title = listed.title;
            sheet.groups.push_back(std::move(group));
        }
        page.sheets.push_back(std::move(sheet));
    }
    if (!page.sheets.empty()) page.sheets_title = language_text(p.language, kStationsText);
}

// The page's title and facts, and its sections and sheets.
Page laid_out(const views::Printout& printout, const Source& source) {
    Page page;
    const int language = printout.language >= 0 && size_t(printout.language) < std::size(kLanguageTags)
                             ? printout.language
                             : 0;
    page.lang = kLanguageTags[language];
    page.installation = value_at(printout, kSystemNamePath);
    if (page.installation.empty()) page.installation = source.file;
    page.date = source.date;
    page.file = source.file;
    add_sections(printout, page);
    add_station_sheets(printout, page);
    return page;
}

bool used(const Row& r) { return r.mark != Mark::Unused; }

// A row of new against its row in old (null: none); false when nothing changed.
bool compare_rows(const Row* old_row, Row& row) {
    const bool was = old_row != nullptr && used(*old_row);
    if (old_row != nullptr && old_row->cells == row.cells) return false;
    if (!was && !used(row)) return false;
    row.mark = !was ? Mark::Added : !used(row) ? Mark::Removed : Mark::Changed;
    if (row.mark == Mark::Removed) row.cells = old_row->cells, row.sheet = old_row->sheet;
    if (row.mark == Mark::Changed) row.old_cells = old_row->cells;
    return true;
}

const Row* find_row(const Section* s, const std::string& key) {
    if (s == nullptr) return nullptr;
    for (const Row& r : s->rows)
        if (r.key == key) return &r;
    return nullptr;
}

// The rows of a section that changed; old's rows that new lacks count as removed.
Section changed_rows(const Section* old_section, Section section) {
    std::vector<Row> gone;
    if (old_section != nullptr)
        for (const Row& r : old_section->rows)
            if (used(r) && find_row(&section, r.key) == nullptr)
                gone.push_back(r), gone.back().mark = Mark::Removed;
    std::vector<Row> rows;
    for (Row& r : section.rows)
        if (compare_rows(find_row(old_section, r.key), r)) rows.push_back(std::move(r));
    rows.insert(rows.end(), gone.begin(), gone.end());
    section.rows = std::move(rows);
    return section;
}

const Section* find_section(const std::vector<Section>& sections, const std::string& id) {
    for (const Section& s : sections)
        if (s.id == id) return &s;
    return nullptr;
}

// Whether the change names the row: a setting by its entry's place in the script, a list's row by
// its entry's index; an entity added or removed, every row of its number.
bool names_row(const Section& s, const Row& r, const changes::Change& c) {
    if (s.settings) return r.key == std::to_string(c.position);
    if (c.kind != changes::Kind::Changed && s.numbered && !c.number.empty() && !r.cells.empty() &&
        r.cells[0] == c.number)
        return true;
    return s.id == "s-" + std::to_string(c.section_position) &&
           r.key.substr(0, r.key.find('+')) == std::to_string(c.index);
}

bool listed(const Section& s, const Row& r, const changes::ChangeList& list) {
    return std::any_of(list.changes.begin(), list.changes.end(),
                       [&](const changes::Change& c) { return names_row(s, r, c); });
}

// Where a change shows on the page: the first section with a row it names.
std::string target_of(const Page& page, const changes::Change& c) {
    for (const Section& s : page.sections)
        for (const Row& r : s.rows)
            if (names_row(s, r, c)) return s.id;
    return {};
}

// The change list: the lines of 'kdsprint changes', each linked to its section.
void add_change_list(Page& page, const changes::ChangeList& list) {
    for (const changes::Change& c : list.changes)
        page.changes.push_back({changes::text_line(c, false, list.language), target_of(page, c)});
}

}  // namespace

Page change_page(const views::Printout& old_printout, const views::Printout& new_printout,
                 const Source& old_source, const Source& new_source, const Printing& printing) {
    const Page before = laid_out(old_printout, old_source);
    Page page = laid_out(new_printout, new_source);
    const int l = new_printout.language;
    using words::Word;
    page.words = page_words(l);
    page.kind = text_of(Word::changes, l);
    page.change = true;
    page.file = old_source.file + " \xE2\x86\x92 " + new_source.file;
    page.facts = {{text_of(Word::old_kds, l),
                   old_source.file + (old_source.date.empty() ? "" : ", " + old_source.date)},
                  {text_of(Word::new_kds, l),
                   new_source.file + (new_source.date.empty() ? "" : ", " + new_source.date)},
                  {text_of(Word::language, l), language_name(l, printing.language)},
                  {text_of(Word::script, l), script_word(printing, l)}};
    std::vector<Section> changed;
    for (const Section& s : page.sections) {
        Section rows = changed_rows(find_section(before.sections, s.id), s);
        if (!rows.rows.empty()) changed.push_back(std::move(rows));
    }
    for (const Section& s : before.sections)
        if (find_section(page.sections, s.id) == nullptr) {
            Section rows =
                changed_rows(&s, Section{s.id, s.title, s.menu, s.settings, s.numbered, s.columns, {}});
            if (!rows.rows.empty()) changed.push_back(std::move(rows));
        }
    // The rows shown are those the change list names, from the same comparison.
    const changes::ChangeList list = changes::compare(old_printout, new_printout);
    for (Section& s : changed) std::erase_if(s.rows, [&](const Row& r) { return !listed(s, r, list); });
    std::erase_if(changed, [](const Section& s) { return s.rows.empty(); });
    page.sections = std::move(changed);
    page.sheets.clear();
    add_change_list(page, list);
    for (Section& s : page.sections)
        for (Row& r : s.rows) r.sheet.clear();  // the change page has no sheets
    return page;
}

Page printout_page(const views::Printout& printout, const Source& source, const Printing& printing) {
    Page page = laid_out(printout, source);
    const int l = printout.language;
    using words::Word;
    page.words = page_words(l);
    page.kind = text_of(printing.short_script ? Word::short_printout : Word::printout, l);
    page.facts = {{text_of(Word::file, l), source.file},
                  {text_of(Word::date, l), source.date.empty() ? text_of(Word::unknown, l) : source.date},
                  {text_of(Word::language, l), language_name(l, printing.language)},
                  {text_of(Word::script, l), script_word(printing, l)}};
    return page;
}

}  // namespace page
