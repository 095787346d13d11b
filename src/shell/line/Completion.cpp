#include "shell/line/Completion.hpp"

#include <algorithm>
#include <system_error>

#include "shell/line/CharacterCells.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

constexpr std::string_view SpecialCharacters = " \t\\\"'<>;|&()#$`?*[]!{}~^=";
constexpr std::string_view CommandSeparators = ";|&(";
constexpr std::string_view Redirections = "<>";
constexpr std::string_view HomePrefix = "~/";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// NAME=value before a command leaves the next word the command word.
bool IsAssignment(std::string_view word) {
    std::size_t equals = word.find('=');
    if (equals == 0 || equals == std::string_view::npos) return false;
    if (word[0] >= '0' && word[0] <= '9') return false;
    return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(equals), [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Reads the line up to the cursor the way the shell splits it into words.
class WordScanner {
public:
    WordAtCursor Scan(std::string_view line, std::size_t cursor) {
        for (std::size_t i = 0; i < cursor && i < line.size(); ++i) Take(line[i], i);
        WordAtCursor word;
        word.start = inWord_ ? start_ : cursor;
        word.text = inWord_ ? text_ : std::string();
        word.commandWord = commandPosition_ && !redirection_;
        return word;
    }

private:
    enum class Quote : std::uint8_t { None, Single, Double };

    void Take(char c, std::size_t at) {
        if (quote_ == Quote::Single) {
            if (c == '\'') quote_ = Quote::None;
            else text_ += c;
        } else if (quote_ == Quote::Double) {
            TakeInDoubleQuotes(c);
        } else if (escaped_) {
            text_ += c;
            escaped_ = false;
        } else if (IsBlank(c)) {
            EndWord();
        } else if (IsOneOf(c, CommandSeparators)) {
            EndWord();
            commandPosition_ = true;
            redirection_ = false;
        } else if (IsOneOf(c, Redirections)) {
            EndWord();
            redirection_ = true;
        } else {
            BeginWord(at);
            if (c == '\\') escaped_ = true;
            else if (c == '\'') quote_ = Quote::Single;
            else if (c == '"') quote_ = Quote::Double;
            else text_ += c;
        }
    }

    void TakeInDoubleQuotes(char c) {
        if (escaped_) {
            if (!IsOneOf(c, "$`\"\\")) text_ += '\\';
            text_ += c;
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            quote_ = Quote::None;
        } else {
            text_ += c;
        }
    }

    void BeginWord(std::size_t at) {
        if (inWord_) return;
        inWord_ = true;
        start_ = at;
        text_.clear();
    }

    void EndWord() {
        if (!inWord_) return;
        inWord_ = false;
        if (redirection_) redirection_ = false;  // the file it names; the command may still follow
        else if (!IsAssignment(text_)) commandPosition_ = false;
    }

    Quote quote_ = Quote::None;
    bool escaped_ = false;
    bool inWord_ = false;
    bool commandPosition_ = true;
    bool redirection_ = false;
    std::size_t start_ = 0;
    std::string text_;
};

std::string QuotePlain(std::string_view word) {
    std::string quoted;
    quoted.reserve(word.size() * 2);
    for (char c : word) {
        if (IsOneOf(c, SpecialCharacters)) quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// The longest start all words share, cut back to a whole character.
std::string CommonStart(const std::vector<Candidate>& candidates) {
    std::string_view common = candidates.front().word;
    for (const Candidate& c : candidates) {
        std::size_t n = 0;
        while (n < common.size() && n < c.word.size() && common[n] == c.word[n]) ++n;
        common = common.substr(0, n);
    }
    std::size_t end = common.size();
    while (end > 0 && end < candidates.front().word.size() && IsUtf8Continuation(candidates.front().word[end])) --end;
    return std::string(common.substr(0, end));
}

// Names that would not survive the line: a newline ends it.
bool FitsOnALine(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

// Control characters in a name are not sent to the terminal as they are.
std::string Printable(std::string_view name) {
    std::string shown(name);
    for (char& c : shown)
        if (IsControlByte(c)) c = '?';
    return shown;
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}
}  // namespace

WordAtCursor FindWord(std::string_view line, std::size_t cursor) { return WordScanner().Scan(line, cursor); }

std::string QuoteWord(std::string_view word) {
    if (word.starts_with(HomePrefix)) return std::string(HomePrefix) + QuotePlain(word.substr(HomePrefix.size()));
    return QuotePlain(word);
}

std::vector<Candidate> CommandCandidates(const KnownCommands& commands, std::string_view prefix) {
    std::vector<Candidate> found;
    const std::vector<std::string>& names = commands.Names();
    for (auto at = std::lower_bound(names.begin(), names.end(), prefix); at != names.end() && at->starts_with(prefix);
         ++at)
        found.push_back({*at, Printable(*at), false});
    return found;
}

std::vector<Candidate> FileCandidates(const fs::path& cwd, const fs::path& home, std::string_view word) {
    std::size_t slash = word.rfind('/');
    std::string_view folderPart = slash == std::string_view::npos ? std::string_view() : word.substr(0, slash + 1);
    std::string_view namePart = slash == std::string_view::npos ? word : word.substr(slash + 1);
    fs::path folder = folderPart.starts_with(HomePrefix) ? home / folderPart.substr(HomePrefix.size())
                      : folderPart.starts_with('/')      ? fs::path(folderPart)
                                                         : cwd / folderPart;
    std::vector<Candidate> found;
    std::error_code ec;
    for (fs::directory_iterator entries(folder, ec), end; !ec && entries != end; entries.increment(ec)) {
        std::string name = entries->path().filename().string();
        if (!name.starts_with(namePart) || !FitsOnALine(name)) continue;
        if (name.starts_with('.') && !namePart.starts_with('.')) continue;
        bool isFolder = IsFolder(entries->path());
        std::string suffix = isFolder ? "/" : "";
        found.push_back({std::string(folderPart) + name + suffix, Printable(name) + suffix, isFolder});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.word < b.word; });
    return found;
}

CompletionResult Complete(const WordAtCursor& word, const std::vector<Candidate>& candidates) {
    CompletionResult result;
    if (candidates.empty()) return result;
    if (candidates.size() == 1) {
        const Candidate& only = candidates.front();
        result.changed = true;
        result.replacement = QuoteWord(only.word) + (only.folder ? "" : " ");
        return result;
    }
    result.several = true;
    std::string common = CommonStart(candidates);
    if (common.size() > word.text.size()) {
        result.changed = true;
        result.replacement = QuoteWord(common);
    }
    return result;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = DecodeUtf8(utf8, at);
        if (c == NoCharacter) {
            ++width;
            continue;
        }
        CharacterKind kind = KindOf(c);
        width += kind == CharacterKind::Wide || kind == CharacterKind::Control ? 2
                 : kind == CharacterKind::Narrow                               ? 1
                                                                               : 0;
    }
    return width;
}

std::vector<std::string> ListInColumns(const std::vector<std::string>& names, int columns) {
    std::vector<std::string> rows;
    if (names.empty()) return rows;
    std::size_t widest = 0;
    for (const std::string& name : names) widest = std::max(widest, DisplayWidth(name));
    std::size_t cell = widest + 2;
    std::size_t across = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(columns, 1)) / cell);
    std::size_t down = (names.size() + across - 1) / across;
    rows.resize(down);
    for (std::size_t row = 0; row < down; ++row) {
        for (std::size_t column = 0; column < across; ++column) {
            std::size_t index = column * down + row;
            if (index >= names.size()) break;
            const std::string& name = names[index];
            rows[row] += name;
            if ((column + 1) * down + row < names.size()) rows[row].append(cell - DisplayWidth(name), ' ');
        }
    }
    return rows;
}

}  // namespace zu::shell
