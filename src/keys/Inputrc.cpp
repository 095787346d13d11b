/*
 * Reads readline's inputrc format into a KeySetup and helps find the file to read. LoadKeySetup
 * starts from the default keymaps and lets ApplyInputrc change them line by line through an
 * InputrcParser, with a further parser for each included file. All the parsers of one run write to
 * the same setup and share the place where bindings go, so the order of lines matters. Bad lines
 * are collected as problems and reading goes on. The remaining functions choose the inputrc path,
 * load a text file and read zsh's main keymap from bindkey output.
 */
#include "keys/Inputrc.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "keys/KeyNotation.hpp"

namespace zu::keys {

namespace {

// Ends the recursion when files include each other. The first file is at depth 0, so an include is
// refused once the including file is at depth 10.
constexpr int MostIncludeDepth = 10;
// The readline whose inputrc zu reads, for $if version.
constexpr int ReadlineVersion = 82;  // 8.2, as major * 10 + minor

// Counting the carriage return as space lets files with CRLF line ends read like any other.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The first blank-separated word; rest is what follows it, trimmed.
std::string_view FirstWord(std::string_view text, std::string_view& rest) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    // text is the function's own copy of the view, so a caller may pass one variable as both
    // arguments, as ZshMainKeymap does.
    rest = Trim(text.substr(end));
    return text.substr(0, end);
}

// Past the quote that closes the one at text[0]; 0 when none does.
std::size_t ClosingQuote(std::string_view text) {
    for (std::size_t at = 1; at < text.size(); ++at) {
        // A backslash shields the character after it, so an escaped quote does not close the
        // string. For "\C-a" with its quotes the result is 6, and the callers take end - 2 = 4
        // characters from index 1. The least result is 2, so that subtraction cannot wrap.
        if (text[at] == '\\') ++at;
        else if (text[at] == text[0]) return at + 1;
    }
    return 0;
}

// A variable set without a value counts as on; a word such as "yes" counts as off.
bool BooleanValue(std::string_view value) {
    return value.empty() || EqualsIgnoringCase(value, "on") || value == "1";
}

// Leading digits are enough, so "500ms" gives 500. Text without a number, a negative one or one
// too large for int gives 0.
int NonNegativeNumber(std::string_view value) {
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && number > 0 ? number : 0;
}

// "8.2" as 82; a version without its minor part is N.0.
int VersionNumber(std::string_view text) {
    int major = 0;
    int minor = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), major);
    if (end < text.data() + text.size() && *end == '.') std::from_chars(end + 1, text.data() + text.size(), minor);
    return major * 10 + minor;
}

// Takes the whole run of operator characters as one operator, so an unknown mix such as "=>" is
// false, as is a test with no operator. For " >= 8.0" the operator is ">=" and wanted is 80; 82 >=
// 80 holds.
bool VersionHolds(std::string_view test) {
    std::size_t at = test.find_first_of("=!<>");
    if (at == std::string_view::npos) return false;
    std::size_t end = test.find_first_not_of("=!<>", at);
    std::string_view op = test.substr(at, end - at);
    // When nothing follows the operator, end is npos, and substr would throw without the clamp.
    int wanted = VersionNumber(Trim(test.substr(std::min(end, test.size()))));
    int have = ReadlineVersion;
    if (op == "=" || op == "==") return have == wanted;
    if (op == "!=") return have != wanted;
    if (op == "<=") return have <= wanted;
    if (op == ">=") return have >= wanted;
    if (op == "<") return have < wanted;
    if (op == ">") return have > wanted;
    return false;
}

struct KeymapPlace {
    KeymapName keymap;
    std::string_view prefix;  // emacs-meta and emacs-ctlx are emacs below Esc and Ctrl-X
};
struct KeymapAlias {
    std::string_view name;
    KeymapPlace place;
};
// After "set keymap emacs-ctlx" a binding for "e" is stored in the emacs map as Ctrl-X e.
constexpr KeymapAlias KeymapAliases[] = {
    {"emacs", {KeymapName::Emacs, ""}},        {"emacs-standard", {KeymapName::Emacs, ""}},
    {"emacs-meta", {KeymapName::Emacs, "\x1b"}}, {"emacs-ctlx", {KeymapName::Emacs, "\x18"}},
    {"vi", {KeymapName::ViCommand, ""}},       {"vi-move", {KeymapName::ViCommand, ""}},
    {"vi-command", {KeymapName::ViCommand, ""}}, {"vi-insert", {KeymapName::ViInsert, ""}},
};

// What one file's lines share with the files it includes and the file that included it.
struct ReadingState {
    KeymapPlace place;
};

// One entry per open $if, the innermost last.
struct Conditional {
    bool outerActive;  // the section around this $if is read
    bool holds;        // the branch being read now is taken
};

// Reads one file. The $if stack and line number belong to this object, so a conditional cannot
// reach across an include, while the setup and the reading state are borrowed and outlast it.
class InputrcParser {
public:
    InputrcParser(const std::string& name, const InputrcContext& context, KeySetup& setup, ReadingState& state,
                  int depth)
        : name_(name), context_(context), setup_(setup), state_(state), depth_(depth) {}

    void Read(std::string_view text) {
        std::istringstream lines{std::string(text)};
        for (std::string line; std::getline(lines, line);) {
            ++lineNumber_;
            // Kept untrimmed copy of the current line, so that Problem can quote it from wherever
            // parsing fails.
            line_ = line;
            Line(Trim(line));
        }
    }

private:
    // Looking at the innermost $if is enough, because outerActive already recorded the state of
    // those around it when it was pushed.
    bool Active() const { return conditionals_.empty() || (conditionals_.back().outerActive && conditionals_.back().holds); }

    void Problem(std::string_view reason) {
        setup_.problems.push_back({name_, lineNumber_, std::string(reason), std::string(Trim(line_))});
    }

    void Line(std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        // Directives come before the Active test: a skipped section must still count its nested
        // $if and $endif lines, or the wrong $endif would close it.
        if (line[0] == '$') return Directive(line.substr(1));
        if (!Active()) return;
        std::string_view rest;
        // A bare "set" falls through to BindingLine, which reports it for having no colon.
        if (EqualsIgnoringCase(FirstWord(line, rest), "set") && !rest.empty()) return Set(rest);
        BindingLine(line);
    }

    void Directive(std::string_view line) {
        std::string_view rest;
        std::string_view word = FirstWord(line, rest);
        if (EqualsIgnoringCase(word, "if")) {
            conditionals_.push_back({Active(), Active() && Holds(rest)});
        } else if (EqualsIgnoringCase(word, "else")) {
            if (conditionals_.empty()) return Problem("$else without $if");
            // Inside a skipped section this may turn holds true, but outerActive stays false and
            // keeps the branch unread.
            conditionals_.back().holds = !conditionals_.back().holds;
        } else if (EqualsIgnoringCase(word, "endif")) {
            if (conditionals_.empty()) return Problem("$endif without $if");
            conditionals_.pop_back();
        } else if (EqualsIgnoringCase(word, "include") && Active()) {
            Include(rest);
        }
    }

    bool Holds(std::string_view test) const {
        if (test.starts_with("mode=")) {
            // Compares with the mode in force at this line, so an earlier "set editing-mode"
            // decides which branch is taken.
            bool vi = setup_.settings.editingMode == EditingMode::Vi;
            return EqualsIgnoringCase(test.substr(5), vi ? "vi" : "emacs");
        }
        if (test.starts_with("term=")) {
            std::string_view term = context_.term;
            std::string_view wanted = test.substr(5);
            // With the terminal "xterm-256color", both that full name and "xterm" match.
            return EqualsIgnoringCase(wanted, term) || EqualsIgnoringCase(wanted, term.substr(0, term.find('-')));
        }
        if (test.starts_with("version")) return VersionHolds(test.substr(7));
        std::string_view rest;
        std::string_view application = FirstWord(test, rest);
        for (const std::string& name : context_.applications)
            if (rest.empty() && EqualsIgnoringCase(name, application)) return true;
        return false;
    }

    void Include(std::string_view path) {
        std::string file(path);
        // Only the tilde is dropped; the slash stays, so "~/x" becomes the home folder followed by
        // "/x".
        if (file.starts_with("~/")) file = context_.home + file.substr(1);
        if (depth_ >= MostIncludeDepth) return Problem("included too deeply");
        std::optional<std::string> text = context_.readFile ? context_.readFile(file) : std::nullopt;
        if (!text) return;  // as readline: a missing file is no fault of the line
        // Runs to its end before the next line here is read. Because state_ is shared, a "set
        // keymap" in the included file still governs the lines after the $include.
        InputrcParser(file, context_, setup_, state_, depth_ + 1).Read(*text);
    }

    void Set(std::string_view rest) {
        std::string_view value;
        std::string_view name = FirstWord(rest, value);
        std::string_view word;
        // Only the first word of the value counts; what follows lands in word and is dropped. A
        // variable not listed below is passed over without a problem.
        value = FirstWord(value, word);
        KeySettings& settings = setup_.settings;
        if (EqualsIgnoringCase(name, "editing-mode")) SetEditingMode(value);
        else if (EqualsIgnoringCase(name, "keymap")) SetKeymap(value);
        else if (EqualsIgnoringCase(name, "completion-ignore-case")) settings.completionIgnoreCase = BooleanValue(value);
        else if (EqualsIgnoringCase(name, "show-all-if-ambiguous")) settings.showAllIfAmbiguous = BooleanValue(value);
        else if (EqualsIgnoringCase(name, "mark-directories")) settings.markDirectories = BooleanValue(value);
        else if (EqualsIgnoringCase(name, "enable-bracketed-paste")) settings.enableBracketedPaste = BooleanValue(value);
        else if (EqualsIgnoringCase(name, "keyseq-timeout")) settings.keyseqTimeout = NonNegativeNumber(value);
        else if (EqualsIgnoringCase(name, "bell-style")) SetBellStyle(value);
    }

    // Also moves the place for bindings, so later lines go to the map of the new mode. An unknown
    // value leaves both as they were.
    void SetEditingMode(std::string_view value) {
        if (EqualsIgnoringCase(value, "vi")) {
            setup_.settings.editingMode = EditingMode::Vi;
            state_.place = {KeymapName::ViInsert, ""};
        } else if (EqualsIgnoringCase(value, "emacs")) {
            setup_.settings.editingMode = EditingMode::Emacs;
            state_.place = {KeymapName::Emacs, ""};
        }
    }

    // Redirects the bindings that follow without touching the editing mode; an unknown name leaves
    // the place unchanged.
    void SetKeymap(std::string_view value) {
        for (const KeymapAlias& alias : KeymapAliases)
            if (EqualsIgnoringCase(alias.name, value)) state_.place = alias.place;
    }

    void SetBellStyle(std::string_view value) {
        if (EqualsIgnoringCase(value, "none")) setup_.settings.bellStyle = BellStyle::None;
        else if (EqualsIgnoringCase(value, "visible")) setup_.settings.bellStyle = BellStyle::Visible;
        else if (EqualsIgnoringCase(value, "audible")) setup_.settings.bellStyle = BellStyle::Audible;
    }

    // "keys": command, "keys": "macro", or Key-Name: the same.
    void BindingLine(std::string_view line) {
        std::optional<std::string> keys;
        std::string_view rest;
        if (line[0] == '"') {
            std::size_t end = ClosingQuote(line);
            if (end == 0) return Problem("cannot parse");
            keys = ParseKeySequence(line.substr(1, end - 2));
            rest = Trim(line.substr(end));
            if (rest.empty() || rest[0] != ':') return Problem("cannot parse");
            rest = Trim(rest.substr(1));
        } else {
            // The search starts at 1 so that a colon in first position can itself be the key being
            // named.
            std::size_t colon = line.find(':', 1);
            if (colon == std::string_view::npos) return Problem("cannot parse");
            keys = ParseKeyName(Trim(line.substr(0, colon)));
            rest = Trim(line.substr(colon + 1));
        }
        // Bind looks at the first character of the value, so an empty one must stop here.
        if (!keys || keys->empty() || rest.empty()) return Problem("cannot parse");
        Bind(std::string(state_.place.prefix) + *keys, rest);
    }

    void Bind(const std::string& keys, std::string_view value) {
        Keymap& keymap = setup_.keymaps[state_.place.keymap];
        // A value in either kind of quote is a macro, with the same escapes as a key sequence. It
        // is stored with Command::None and its text.
        if (value[0] == '"' || value[0] == '\'') {
            std::size_t end = ClosingQuote(value);
            std::optional<std::string> macro = end == 0 ? std::nullopt : ParseKeySequence(value.substr(1, end - 2));
            if (!macro) return Problem("cannot parse");
            return keymap.Bind(keys, Binding{Command::None, *macro});
        }
        std::string_view rest;
        // Only the first word names the command, and an unknown name leaves the existing binding
        // alone without a problem.
        if (std::optional<Command> command = CommandNamed(FirstWord(value, rest))) keymap.Bind(keys, *command);
    }

    // A reference, so the caller's string must live as long as the parser; Include keeps its local
    // path alive through Read.
    const std::string& name_;
    const InputrcContext& context_;
    KeySetup& setup_;
    ReadingState& state_;
    int depth_;
    int lineNumber_ = 0;
    std::string line_;
    std::vector<Conditional> conditionals_;
};

}  // namespace

std::string DescribeProblem(const InputrcProblem& problem) {
    return "zu: " + problem.file + ": line " + std::to_string(problem.line) + ": " + problem.reason + ": " +
           problem.text;
}

// Changes the setup in place, so texts applied one after another build on each other. Bindings
// start in vi's insert map or the emacs map, by the mode already set.
void ApplyInputrc(const std::string& name, std::string_view text, const InputrcContext& context, KeySetup& setup) {
    bool vi = setup.settings.editingMode == EditingMode::Vi;
    ReadingState state{{vi ? KeymapName::ViInsert : KeymapName::Emacs, ""}};
    InputrcParser(name, context, setup, state, 0).Read(text);
}

// The defaults go in first so that the file can override them; if it cannot be read, they are the
// result.
KeySetup LoadKeySetup(const TerminalKeySequences& terminal, const InputrcContext& context, const std::string& path) {
    KeySetup setup{{}, DefaultKeymaps(terminal), {}};
    std::optional<std::string> text = context.readFile ? context.readFile(path) : std::nullopt;
    if (text) ApplyInputrc(path, *text, context, setup);
    return setup;
}

// Expects the form "bindkey -A viins main", which gives Vi, as does vicmd; "emacs" gives Emacs.
// Another shape or keymap gives none, leaving the choice to the caller.
std::optional<EditingMode> ZshMainKeymap(std::string_view bindkeyOutput) {
    std::string_view rest;
    std::string_view word = FirstWord(bindkeyOutput, rest);
    std::string_view option = FirstWord(rest, rest);
    std::string_view keymap = FirstWord(rest, rest);
    std::string_view alias = FirstWord(rest, rest);
    if (word != "bindkey" || option != "-A" || alias != "main") return std::nullopt;
    if (keymap == "viins" || keymap == "vicmd") return EditingMode::Vi;
    if (keymap == "emacs") return EditingMode::Emacs;
    return std::nullopt;
}

std::string InputrcPath(const char* inputrcVariable, const std::string& home,
                        const std::function<bool(const std::string&)>& readable) {
    // A variable that is set and not empty wins outright, without a check that the file is
    // readable. The system-wide path at the end is not checked either.
    if (inputrcVariable && *inputrcVariable) return inputrcVariable;
    std::string own = home + "/.inputrc";
    if (!home.empty() && readable(own)) return own;
    return "/etc/inputrc";
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, and
    // none means it could not be opened.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace zu::keys
