// The command line of kdsprint: the command and option tables that main.cpp lays out, the options a
// command's run function reads, and what every command shares (loading a KDS, the output's code
// page). A new command is a row of kCommands with its run function; a new option is a row of
// kOptions and its name in the rows of the commands that take it.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io.h"

struct OptionDef {
    std::string_view name;  // "--name" or "-x"
    // Null: a flag. "WORD": a value, as the next argument or after '='. "[=WORD]": a value only
    // after '=', else none.
    const char* argument;
    bool common;  // shown by 'kdsprint --help' too, not only by 'kdsprint help COMMAND'
    // The value's fault, as a message; null for a valid value. Null: any value is valid.
    std::string (*check)(const char* value);
    const char* help;  // lines after the first are indented under it
};

class Options;

struct Command {
    std::string_view name;
    int (*run)(const Options&);  // an exit status
    size_t min_operands, max_operands;
    const char* operands;  // as the usage shows them
    // The options it takes, blank-separated, in the order its help lists them.
    std::string_view options;
    // Its standard output goes through the pager on a terminal.
    bool pages;
    const char* summary;
    const char* exit_status = nullptr;  // its own "Exit status: ..." line for its help; null: the common one
    // Rows that its help shows in place of the option table's rows of the same names, where an
    // option does something of its own in this command.
    std::span<const OptionDef> own_help = {};
};

constexpr size_t kAnyNumber = ~size_t(0);

// The options given after the command word, in order, and the operands.
class Options {
  public:
    Options(const Command& c, std::span<const OptionDef> known) : command(c), known_(known) {}

    // name: an option of the table; a name that is not there is a fault of the code and ends it.
    bool has(std::string_view name) const { return last(name) >= 0; }
    // The last value given; null when the option is not, or has no value.
    const char* value(std::string_view name) const;
    // Every value given, in order: for options that may come more than once.
    std::vector<const char*> values(std::string_view name) const;
    // Whether a was given after the last b (or b not at all): the later of two options that undo
    // each other holds.
    bool later(std::string_view a, std::string_view b) const { return last(a) > last(b); }

    void add(const OptionDef& def, const char* value) { given_.push_back({&def, value}); }

    const Command& command;
    std::vector<const char*> operands;

  private:
    struct Given {
        const OptionDef* def;
        const char* value;
    };
    long last(std::string_view name) const;  // the position of its last occurrence; -1: none

    std::span<const OptionDef> known_;
    std::vector<Given> given_;
};

// Runs the command line through the tables; the exit status.
int run_command_line(int argc, char** argv, std::span<const Command> commands,
                     std::span<const OptionDef> options);

// The help command: the help of kdsprint, or of the command named.
int run_help(const Options& o);

// "kdsprint: message" and "Try 'kdsprint COMMAND --help'." on standard error; kUsage.
int usage_error(const Options& o, const std::string& message);

// A KDS loaded by load_kds, closed with it.
struct LoadedKds {
    void* kds = nullptr;
    LoadedKds() = default;
    LoadedKds(const LoadedKds&) = delete;
    LoadedKds& operator=(const LoadedKds&) = delete;
    ~LoadedKds();
};

// Loads path ("-": standard input), set to print in the language of --language when given, its load
// warnings on standard error unless --quiet; false after a message.
bool load_kds(const Options& o, const char* path, LoadedKds& into);

// The code page to convert the output from: that of the language kds prints in (after --language),
// or null for the exact bytes (--codepage after any --utf8).
const char* output_code_page(const Options& o, void* kds);
// How the lines of kds's printouts end, as its table 714 says: "\r\n" or "\n".
const char* kds_line_end(void* kds);
