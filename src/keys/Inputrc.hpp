#pragma once
// ~/.inputrc as readline reads it, the part people use: set variables, key
// bindings to named commands and macros, $if mode= / term= / an application,
// $else, $endif, $include. What zu does not know (variables, commands, other
// applications' sections) is passed over without a word, as readline does;
// a line that cannot be parsed is named once, for the caller to print.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/DefaultKeymaps.hpp"
#include "keys/Keymap.hpp"

namespace zu::keys {

enum class EditingMode : unsigned char { Emacs, Vi };
enum class BellStyle : unsigned char { None, Visible, Audible };

// readline's defaults.
struct KeySettings {
    EditingMode editingMode = EditingMode::Emacs;
    bool completionIgnoreCase = false;
    bool showAllIfAmbiguous = false;
    bool markDirectories = true;
    BellStyle bellStyle = BellStyle::Audible;
    bool enableBracketedPaste = true;
    int keyseqTimeout = 500;  // milliseconds; 0: an ambiguous key waits for the next
};

struct InputrcProblem {
    std::string file;
    int line = 0;  // from 1
    std::string reason;
    std::string text;  // the line as written
};
// "zu: FILE: line N: REASON: TEXT"
std::string DescribeProblem(const InputrcProblem& problem);

// What $if and $include look at, and how files are read (tests hand in their own).
struct InputrcContext {
    std::string term;                       // $TERM
    std::vector<std::string> applications;  // names $if takes as true: "zu", and "Bash" in front of bash
    std::string home;                       // for ~ in $include
    std::function<std::optional<std::string>(const std::string& path)> readFile;
};

struct KeySetup {
    KeySettings settings;
    Keymaps keymaps;
    std::vector<InputrcProblem> problems;
};

// The keys as zu starts them, and as re-read-init-file makes them again:
// readline's defaults, then the file at path (see InputrcPath), if it can be read.
KeySetup LoadKeySetup(const TerminalKeySequences& terminal, const InputrcContext& context, const std::string& path);

// zsh's answer to `bindkey -lL main` ("bindkey -A viins main"): vi when main is
// one of vi's maps, emacs when it is emacs; none for anything else.
std::optional<EditingMode> ZshMainKeymap(std::string_view bindkeyOutput);

// Applies the text of file `name` to setup.
void ApplyInputrc(const std::string& name, std::string_view text, const InputrcContext& context, KeySetup& setup);

// $INPUTRC when set, else ~/.inputrc when it can be read, else /etc/inputrc.
std::string InputrcPath(const char* inputrcVariable, const std::string& home,
                        const std::function<bool(const std::string&)>& readable);

// The whole file; none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace zu::keys
