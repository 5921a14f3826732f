#include "kdsprint/changes/change_list.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "kdsprint/views/records.h"
#include "languages.h"
#include "words.h"

namespace changes {
namespace {

using views::Cell;
using views::Entry;
using views::Printout;
using views::Section;

// clang-format off
// How the change list and its summary call each entity; ORDER ENTITY (index = KdsEntityKind).
struct EntityWords {
    words::Word label;      // before the entity's number (entities with an identity only)
    words::Plural counted;  // "3 stations"
};
constexpr EntityWords kEntityWords[] = {
    {words::Word::station,    words::Plural::settings},     // KDS_ENTITY_NONE: settings and unnumbered entries
    {words::Word::station,    words::Plural::stations},
    {words::Word::trunk,      words::Plural::trunks},
    {words::Word::port,       words::Plural::ports},
    {words::Word::slot,       words::Plural::slots},
    {words::Word::station,    words::Plural::rows},         // KDS_ENTITY_ROW: its list's title names it
    {words::Word::hunt_group, words::Plural::hunt_groups},  // KDS_ENTITY_GROUP
};
// clang-format on

const EntityWords& words_of(views::EntityKind kind) {
    return kEntityWords[kind >= 0 && size_t(kind) < std::size(kEntityWords) ? size_t(kind) : 0];
}

bool has_identity(views::EntityKind kind) {
    return kind == KDS_ENTITY_STATION || kind == KDS_ENTITY_GROUP || kind == KDS_ENTITY_TRUNK ||
           kind == KDS_ENTITY_PORT || kind == KDS_ENTITY_SLOT;
}

// An entry of one printout with its section.
struct Place {
    const Section* section;
    const Entry* entry;
};

// What an entry stands for in its printout: its place in the script and its entity. A station,
// trunk, port or slot is its index; a numbered row the number it prints (rows that print only
// the entries in use keep their number when one before them goes); a setting its place alone.
std::string entry_key(const Entry& e) {
    std::string key = std::to_string(e.position) + "/";
    if (e.kind == views::LineKind::Setting) return key;
    if (has_identity(e.entity_kind)) return key + "e" + std::to_string(e.entity_index);
    if (e.entity_kind == KDS_ENTITY_ROW && !e.entity.empty()) return key + "n" + e.entity;
    return key + "i" + std::to_string(e.index);
}

// The group a change belongs to: one entity across all its lists; else the entry itself.
std::string group_key(const Entry& e) {
    if (has_identity(e.entity_kind))
        return "e" + std::to_string(e.entity_kind) + "/" + std::to_string(e.entity_index);
    return entry_key(e);
}

std::vector<Place> places_of(const Printout& p) {
    std::vector<Place> places;
    for (const Section& s : p.sections)
        for (const Entry& e : s.entries) places.push_back({&s, &e});
    return places;
}

// The entries of both printouts paired, in printout order; null where one side has none.
struct Pair {
    const Place* old_place;
    const Place* new_place;
};

std::vector<Pair> pair_entries(const std::vector<Place>& old_places, const std::vector<Place>& new_places) {
    std::map<std::string, std::vector<size_t>> old_at;  // key -> old places, in order
    for (size_t i = 0; i < old_places.size(); ++i) old_at[entry_key(*old_places[i].entry)].push_back(i);
    std::map<std::string, size_t> taken;  // per key, how many old places are paired
    std::vector<bool> paired(old_places.size(), false);
    std::vector<Pair> pairs;
    size_t next_old = 0;
    auto old_alone_before = [&](size_t end) {
        for (; next_old < end; ++next_old)
            if (!paired[next_old]) pairs.push_back({&old_places[next_old], nullptr});
    };
    for (const Place& n : new_places) {
        const std::string key = entry_key(*n.entry);
        const auto found = old_at.find(key);
        size_t& count = taken[key];
        if (found == old_at.end() || count >= found->second.size()) {
            pairs.push_back({nullptr, &n});
            continue;
        }
        const size_t o = found->second[count++];
        paired[o] = true;
        old_alone_before(o);
        pairs.push_back({&old_places[o], &n});
        next_old = std::max(next_old, o + 1);
    }
    old_alone_before(old_places.size());
    return pairs;
}

// An entry is there when it holds a value, or, for a station, group, trunk, port or slot, when it
// prints its number: a station with a call number and nothing else is a station.
bool used(const Place* p) {
    if (p == nullptr) return false;
    const Entry& e = *p->entry;
    return e.used() ||
           (has_identity(e.entity_kind) && e.kind != views::LineKind::Setting && !e.entity.empty());
}

std::string cell_title(const Section& s, const Cell& c) {
    if (c.title.empty()) return s.title;
    // Numbered columns (the flags 1..16 under one title) are read with their list's title.
    if (c.title.find_first_not_of("0123456789") == std::string::npos) return s.title + " " + c.title;
    return c.title;
}

Value value_of(const Section& s, const Cell& c) {
    return {cell_title(s, c), c.menu_path, c.menu_names, "", ""};
}

const Cell* cell_at(const Entry& e, unsigned column, bool key) {
    for (const Cell& c : e.cells)
        if (c.column == column && c.key == key) return &c;
    return nullptr;
}

// Two cells hold the same value: what the KDS stores for them is the same (a language prints
// a choice in its own words), or, where a cell reads no record, they show the same value.
bool same_value(const Cell* a, const Cell* b) {
    if (a == nullptr || b == nullptr) return (a == nullptr || a->empty()) && (b == nullptr || b->empty());
    if (a->value == b->value) return true;
    return a->stored != 0 && a->stored == b->stored;
}

std::string text_of(const Cell* c) { return c == nullptr ? "" : c->value; }

bool same_value(const Value& a, const Value& b) {
    return a.title == b.title && a.menu_path == b.menu_path && a.old_text == b.old_text &&
           a.new_text == b.new_text;
}

void add_once(std::vector<Value>& values, Value v) {
    for (const Value& have : values)
        if (same_value(have, v)) return;
    values.push_back(std::move(v));
}

void add_changed(const Section& s, const Cell* old_cell, const Cell* new_cell, std::vector<Value>& into) {
    if (same_value(old_cell, new_cell)) return;
    Value v = value_of(s, new_cell != nullptr ? *new_cell : *old_cell);
    v.old_text = text_of(old_cell);
    v.new_text = text_of(new_cell);
    add_once(into, std::move(v));
}

// The values of a pair that differ. The cells of one item's line follow the same fields in the
// same order, so they pair by their place; lines that print a different number of cells pair them
// by column.
void changed_values(const Pair& p, std::vector<Value>& into) {
    const Entry& o = *p.old_place->entry;
    const Entry& n = *p.new_place->entry;
    const Section& s = *p.new_place->section;
    // The entity's number changes once, under the title of the first list that shows it.
    const auto number_listed = [&] {
        return std::any_of(into.begin(), into.end(), [&](const Value& v) {
            return v.menu_path.empty() && v.old_text == o.entity && v.new_text == n.entity;
        });
    };
    if (has_identity(n.entity_kind) && o.entity != n.entity && !o.cells.empty() && !n.cells.empty() &&
        o.cells[0].key && n.cells[0].key && !number_listed()) {
        Value v = value_of(s, n.cells[0]);
        v.old_text = o.entity, v.new_text = n.entity;
        add_once(into, std::move(v));
    }
    if (o.cells.size() == n.cells.size()) {
        for (size_t i = 0; i < n.cells.size(); ++i)
            if (!n.cells[i].key && !o.cells[i].key) add_changed(s, &o.cells[i], &n.cells[i], into);
        return;
    }
    for (const Cell& c : n.cells)
        if (!c.key) add_changed(s, cell_at(o, c.column, false), &c, into);
    for (const Cell& c : o.cells)
        if (!c.key && cell_at(n, c.column, false) == nullptr)
            add_changed(*p.old_place->section, &c, nullptr, into);
}

// Every value an entry shows, as old or new text.
void shown_values(const Place& p, bool as_new, std::vector<Value>& into) {
    for (const Cell& c : p.entry->cells) {
        if (c.key || c.empty()) continue;
        Value v = value_of(*p.section, c);
        (as_new ? v.new_text : v.old_text) = c.value;
        add_once(into, std::move(v));
    }
}

// Numbers that two entities of one kind print: their labels name the index too.
using Shared = std::set<std::pair<views::EntityKind, std::string>>;

Shared shared_numbers(const std::vector<Place>& old_places, const std::vector<Place>& new_places) {
    std::map<std::pair<views::EntityKind, std::string>, std::set<unsigned>> indexes;
    for (const auto* places : {&old_places, &new_places})
        for (const Place& p : *places)
            if (has_identity(p.entry->entity_kind) && !p.entry->entity.empty())
                indexes[{p.entry->entity_kind, p.entry->entity}].insert(p.entry->entity_index);
    Shared shared;
    for (const auto& [number, at] : indexes)
        if (at.size() > 1) shared.insert(number);
    return shared;
}

// "Station 102", "Trunk 0201", a setting's or a row's list title with its number; a number two
// entities print gets the index: "Station 102 (index 7)". The words are the language's.
std::string entity_label(const Place& p, const Shared& shared, int language) {
    const Entry& e = *p.entry;
    if (has_identity(e.entity_kind)) {
        const std::string label(words::word(words_of(e.entity_kind).label, language));
        const std::string index = std::to_string(e.entity_index);
        if (e.entity.empty())
            return label + " " + words::filled(words::word(words::Word::at_index, language), "n", index);
        if (shared.contains({e.entity_kind, e.entity}))
            return label + " " + e.entity + " " +
                   words::filled(words::word(words::Word::index_note, language), "n", index);
        return label + " " + e.entity;
    }
    if (e.kind == views::LineKind::Setting) {
        for (const Cell& c : e.cells)
            if (!c.key && !c.title.empty()) return c.title;
        return p.section->title;
    }
    if (e.entity_kind == KDS_ENTITY_ROW && !e.entity.empty()) return p.section->title + " " + e.entity;
    return p.section->title + " " + std::to_string(e.index + 1);
}

// The pairs of one group (an entity, or one entry), and what they make of it.
struct Group {
    std::vector<Pair> pairs;
};

// The change's fields that name what it is about, from the place that shows it.
Change about(const Place& shown, const Shared& shared, size_t group, int language) {
    const Entry& e = *shown.entry;
    Change c;
    c.entity_kind = e.kind == views::LineKind::Setting ? KDS_ENTITY_NONE : e.entity_kind;
    c.entity = entity_label(shown, shared, language);
    c.number = has_identity(e.entity_kind) || e.entity_kind == KDS_ENTITY_ROW ? e.entity : "";
    c.name = e.entity_name;
    c.section = shown.section->title;
    c.position = e.position;
    c.index = e.index;
    c.section_position = shown.section->entries.empty() ? e.position : shown.section->entries[0].position;
    c.group = group;
    return c;
}

void add_group_changes(const Group& g, const Shared& shared, size_t group, int language,
                       std::vector<Change>& out) {
    bool old_used = false, new_used = false;
    for (const Pair& p : g.pairs) old_used |= used(p.old_place), new_used |= used(p.new_place);
    if (!old_used && !new_used) return;
    const Place* any_new = nullptr;
    const Place* any_old = nullptr;
    for (const Pair& p : g.pairs) {
        if (any_new == nullptr && used(p.new_place)) any_new = p.new_place;
        if (any_old == nullptr && used(p.old_place)) any_old = p.old_place;
    }
    Change c = about(any_new != nullptr ? *any_new : *any_old, shared, group, language);
    if (old_used != new_used) {
        c.kind = new_used ? Kind::Added : Kind::Removed;
        for (const Pair& p : g.pairs) {
            if (used(p.new_place) && new_used) shown_values(*p.new_place, true, c.values);
            if (used(p.old_place) && old_used) shown_values(*p.old_place, false, c.values);
        }
        out.push_back(std::move(c));
        return;
    }
    std::vector<Value> values;
    std::vector<const Place*> at;  // where each value shows
    for (const Pair& p : g.pairs) {
        if (used(p.old_place) && used(p.new_place)) {
            changed_values(p, values);
        } else if (used(p.new_place)) {
            shown_values(*p.new_place, true, values);
        } else if (used(p.old_place)) {
            shown_values(*p.old_place, false, values);
        }
        at.resize(values.size(), p.new_place != nullptr ? p.new_place : p.old_place);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        Change line = c;
        line.section = at[i]->section->title;
        line.position = at[i]->entry->position;
        line.index = at[i]->entry->index;
        line.section_position =
            at[i]->section->entries.empty() ? line.position : at[i]->section->entries[0].position;
        line.values.push_back(std::move(values[i]));
        out.push_back(std::move(line));
    }
}

// ANSI colours of the text lines.
constexpr char kRed[] = "\x1b[31m", kGreen[] = "\x1b[32m", kOff[] = "\x1b[m";

std::string painted(const std::string& text, const char* color, bool on) {
    return on ? color + text + kOff : text;
}

std::string shown_text(const std::string& text, int language) {
    return text.empty() ? std::string(words::word(words::Word::none, language)) : text;
}

std::string value_line(const Change& c, const Value& v, bool color, int language) {
    std::string line = c.entity + ": ";
    const bool titled_by_entity = v.title == c.entity;
    if (!titled_by_entity) line += v.title + " ";
    if (!v.menu_path.empty()) line += "[" + v.menu_path + "] ";
    if (titled_by_entity && !v.menu_path.empty()) {  // "Music on hold [1134]: On → Off"
        line = c.entity + " [" + v.menu_path + "]: ";
    }
    return line + painted(shown_text(v.old_text, language), kRed, color) + " \u2192 " +
           painted(shown_text(v.new_text, language), kGreen, color);
}

std::string whole_line(const Change& c, bool color, int language) {
    std::string line = c.entity + (c.name.empty() ? "" : " (" + c.name + ")") + ": ";
    if (c.kind == Kind::Removed)
        return line + painted(std::string(words::word(words::Word::removed, language)), kRed, color);
    line += painted(std::string(words::word(words::Word::added, language)), kGreen, color);
    std::string values;
    for (const Value& v : c.values) values += (values.empty() ? "" : ", ") + v.title + " " + v.new_text;
    return values.empty() ? line : line + " \u2014 " + values;
}

void put_json_value(std::string& out, const Value& v) {
    out += "{\"title\":";
    out += json_string(v.title);
    out += ",\"menu_path\":";
    out += json_string(v.menu_path);
    out += ",\"menu_names\":[";
    for (size_t i = 0; i < v.menu_names.size(); ++i) {
        if (i > 0) out += ',';
        out += json_string(v.menu_names[i]);
    }
    out += "],\"old\":";
    out += json_string(v.old_text);
    out += ",\"new\":";
    out += json_string(v.new_text);
    out += '}';
}

constexpr const char* kKindNames[] = {"added", "removed", "changed"};  // ORDER Kind; JSON's, not translated
// A part of the summary: "{items} added"; ORDER Kind.
constexpr words::Word kSummaryParts[] = {words::Word::summary_added, words::Word::summary_removed,
                                         words::Word::summary_changed};

}  // namespace

ChangeList compare(const Printout& old_printout, const Printout& new_printout) {
    const std::vector<Place> old_places = places_of(old_printout), new_places = places_of(new_printout);
    std::vector<std::string> order;
    std::map<std::string, Group> groups;
    for (const Pair& p : pair_entries(old_places, new_places)) {
        const std::string key = group_key(*(p.new_place != nullptr ? p.new_place : p.old_place)->entry);
        auto [at, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        at->second.pairs.push_back(p);
    }
    const Shared shared = shared_numbers(old_places, new_places);
    ChangeList list;
    list.language = new_printout.language;
    // The KDS's language (table 10) prints as no value, yet it is one: every text shows in it.
    if (old_printout.language != new_printout.language) {
        Change c;
        c.entity = c.section = std::string(words::word(words::Word::language, list.language));
        c.group = order.size();
        const auto name = [](int language) {
            return language >= 0 && language < KDS_LANGUAGE_COUNT ? language_name(language) : "";
        };
        c.values.push_back({c.entity, "", {}, name(old_printout.language), name(new_printout.language)});
        list.changes.push_back(std::move(c));
    }
    for (size_t g = 0; g < order.size(); ++g)
        add_group_changes(groups[order[g]], shared, g, list.language, list.changes);
    return list;
}

std::string text_line(const Change& c, bool color, int language) {
    return c.kind == Kind::Changed && !c.values.empty() ? value_line(c, c.values[0], color, language)
                                                        : whole_line(c, color, language);
}

std::string text_lines(const ChangeList& list, bool color) {
    std::string out;
    for (const Change& c : list.changes) out += text_line(c, color, list.language) + '\n';
    return out;
}

std::string json_lines(const ChangeList& list) {
    std::string out;
    for (const Change& c : list.changes) {
        out += "{\"change\":\"";
        out += kKindNames[size_t(c.kind)];
        out += "\",\"entity\":";
        out += json_string(views::entity_name(c.entity_kind));
        out += ",\"label\":";
        out += json_string(c.entity);
        out += ",\"group\":";
        out += std::to_string(c.group);
        out += ",\"number\":";
        out += json_string(c.number);
        out += ",\"name\":";
        out += json_string(c.name);
        out += ",\"section\":";
        out += json_string(c.section);
        out += ",\"values\":[";
        for (size_t i = 0; i < c.values.size(); ++i) {
            if (i > 0) out += ',';
            put_json_value(out, c.values[i]);
        }
        out += "]}\n";
    }
    return out;
}

std::string summary(const ChangeList& list) {
    // Per kind of entity, in the order of first appearance: how many added, removed, changed.
    struct Tally {
        views::EntityKind kind;
        unsigned count[3];
    };
    std::vector<Tally> tallies;
    std::set<size_t> counted;  // groups: one entity's changed values count once
    for (const Change& c : list.changes) {
        if (!counted.insert(c.group).second) continue;
        auto t = std::find_if(tallies.begin(), tallies.end(),
                              [&](const Tally& x) { return x.kind == c.entity_kind; });
        if (t == tallies.end()) t = tallies.insert(tallies.end(), {c.entity_kind, {0, 0, 0}});
        ++t->count[size_t(c.kind)];
    }
    std::string out;
    for (const Tally& t : tallies) {
        bool first = true;
        for (size_t k = 0; k < 3; ++k) {
            if (t.count[k] == 0) continue;
            if (!out.empty()) out += ", ";
            // The entity's noun once, with its first count: "3 stations added, 1 removed".
            const std::string items = first
                                          ? words::plural(words_of(t.kind).counted, t.count[k], list.language)
                                          : std::to_string(t.count[k]);
            out += words::filled(words::word(kSummaryParts[k], list.language), "items", items);
            first = false;
        }
    }
    return out.empty() ? std::string(words::word(words::Word::no_differences, list.language)) : out;
}

}  // namespace changes
