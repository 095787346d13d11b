#include "editor/LineRules.hpp"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace zu {

namespace {

constexpr char32_t FirstBeyondAscii = 0x80;

bool IsShellMeta(char32_t c) { return std::u32string_view(U";&|<>()").find(c) != std::u32string_view::npos; }
bool IsQuote(char32_t c) { return c == '\'' || c == '"'; }

// Past the end of the word that starts at `at` (no blank, no metacharacter there).
std::size_t EndOfShellWord(std::u32string_view text, std::size_t at) {
    char32_t quote = 0;
    for (; at < text.size(); ++at) {
        char32_t c = text[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            if (at + 1 < text.size()) ++at;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (IsBlank(c) || IsShellMeta(c)) {
            break;
        }
    }
    return at;
}

std::vector<WordSpan> ShellWords(std::u32string_view text) {
    std::vector<WordSpan> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        if (IsShellMeta(text[at])) {
            while (end < text.size() && IsShellMeta(text[end])) ++end;
        } else {
            end = EndOfShellWord(text, at);
        }
        words.push_back({at, end});
        at = end;
    }
    return words;
}

std::u32string Cut(CharacterLine& line, std::size_t to) { return CutRange(line, line.cursor, to); }

}  // namespace

bool IsBlank(char32_t c) { return c == ' ' || c == '\t'; }

bool IsWordCharacter(char32_t c) {
    if (c >= FirstBeyondAscii) return true;
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t ForwardWordEnd(std::u32string_view text, std::size_t at) {
    while (at < text.size() && !IsWordCharacter(text[at])) ++at;
    while (at < text.size() && IsWordCharacter(text[at])) ++at;
    return at;
}

std::size_t BackwardWordStart(std::u32string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && !IsWordCharacter(text[at - 1])) --at;
    while (at > 0 && IsWordCharacter(text[at - 1])) --at;
    return at;
}

std::size_t ShellForwardWordEnd(std::u32string_view text, std::size_t at) {
    for (const WordSpan& word : ShellWords(text))
        if (word.to > at) return word.to;
    return text.size();
}

std::size_t ShellBackwardWordStart(std::u32string_view text, std::size_t at) {
    std::size_t start = 0;
    for (const WordSpan& word : ShellWords(text))
        if (word.from < at) start = word.from;
    return start;
}

std::size_t PreviousBlankWordStart(std::u32string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && IsBlank(text[at - 1])) --at;
    while (at > 0 && !IsBlank(text[at - 1])) --at;
    return at;
}

std::size_t PreviousFilenameStart(std::u32string_view text, std::size_t at) {
    auto boundary = [](char32_t c) { return IsBlank(c) || c == '/'; };
    at = std::min(at, text.size());
    while (at > 0 && boundary(text[at - 1])) --at;
    while (at > 0 && !boundary(text[at - 1])) --at;
    return at;
}

void InsertText(CharacterLine& line, std::u32string_view text) {
    line.cursor = std::min(line.cursor, line.text.size());
    line.text.insert(line.cursor, text);
    line.cursor += text.size();
}

std::u32string CutRange(CharacterLine& line, std::size_t from, std::size_t to) {
    if (from > to) std::swap(from, to);
    to = std::min(to, line.text.size());
    from = std::min(from, to);
    std::u32string cut = line.text.substr(from, to - from);
    line.text.erase(from, to - from);
    line.cursor = from;
    return cut;
}

std::u32string KillWord(CharacterLine& line) { return Cut(line, ForwardWordEnd(line.text, line.cursor)); }
std::u32string BackwardKillWord(CharacterLine& line) { return Cut(line, BackwardWordStart(line.text, line.cursor)); }
std::u32string ShellKillWord(CharacterLine& line) { return Cut(line, ShellForwardWordEnd(line.text, line.cursor)); }
std::u32string ShellBackwardKillWord(CharacterLine& line) {
    return Cut(line, ShellBackwardWordStart(line.text, line.cursor));
}
std::u32string UnixWordRubout(CharacterLine& line) {
    return Cut(line, PreviousBlankWordStart(line.text, line.cursor));
}
std::u32string UnixFilenameRubout(CharacterLine& line) {
    return Cut(line, PreviousFilenameStart(line.text, line.cursor));
}
std::u32string KillLine(CharacterLine& line) { return Cut(line, line.text.size()); }
std::u32string UnixLineDiscard(CharacterLine& line) { return Cut(line, 0); }
std::u32string KillWholeLine(CharacterLine& line) { return CutRange(line, 0, line.text.size()); }

// At the end of the line the two characters before the cursor change places.
bool TransposeCharacters(CharacterLine& line) {
    std::size_t size = line.text.size();
    if (size < 2 || line.cursor == 0) return false;
    std::size_t at = std::min(line.cursor, size - 1);
    std::swap(line.text[at - 1], line.text[at]);
    line.cursor = at + 1;
    return true;
}

// readline's way: the word at or after the cursor and the one before it.
bool TransposeWords(CharacterLine& line) {
    const std::u32string& text = line.text;
    std::size_t secondEnd = ForwardWordEnd(text, line.cursor);
    std::size_t secondStart = BackwardWordStart(text, secondEnd);
    std::size_t firstStart = BackwardWordStart(text, secondStart);
    std::size_t firstEnd = ForwardWordEnd(text, firstStart);
    if (firstStart == secondStart || secondStart < firstEnd) return false;
    std::u32string first = text.substr(firstStart, firstEnd - firstStart);
    std::u32string second = text.substr(secondStart, secondEnd - secondStart);
    std::u32string between = text.substr(firstEnd, secondStart - firstEnd);
    line.text.replace(firstStart, secondEnd - firstStart, second + between + first);
    line.cursor = secondEnd;
    return true;
}

char32_t UpperCaseOf(char32_t c) { return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))); }
char32_t LowerCaseOf(char32_t c) { return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))); }

void ChangeWordCase(CharacterLine& line, WordCase to) {
    std::size_t end = ForwardWordEnd(line.text, line.cursor);
    bool inWord = false;
    for (std::size_t i = std::min(line.cursor, end); i < end; ++i) {
        char32_t& c = line.text[i];
        bool upper = to == WordCase::Upper || (to == WordCase::Capital && !inWord);
        if (IsWordCharacter(c)) c = upper ? UpperCaseOf(c) : LowerCaseOf(c);
        inWord = IsWordCharacter(c);
    }
    line.cursor = end;
}

std::size_t ShellWordCount(std::u32string_view text) { return ShellWords(text).size(); }

std::u32string ShellWord(std::u32string_view text, std::size_t n) {
    std::vector<WordSpan> words = ShellWords(text);
    if (n >= words.size()) return {};
    return std::u32string(text.substr(words[n].from, words[n].to - words[n].from));
}

bool YankLastArgument(CharacterLine& line, std::span<const std::u32string> olderLines, ArgumentYank& state,
                      bool again) {
    std::size_t back = again ? state.linesBack : 0;
    if (back >= olderLines.size()) return false;
    const std::u32string& source = olderLines[back];
    std::size_t count = ShellWordCount(source);
    std::u32string word = count == 0 ? std::u32string() : ShellWord(source, count - 1);
    if (again) CutRange(line, state.from, state.from + state.length);
    state = {back + 1, line.cursor, word.size()};
    InsertText(line, word);
    return true;
}

bool YankNthArgument(CharacterLine& line, std::span<const std::u32string> olderLines, std::size_t n) {
    if (olderLines.empty() || n >= ShellWordCount(olderLines.front())) return false;
    InsertText(line, ShellWord(olderLines.front(), n));
    return true;
}

}  // namespace zu
