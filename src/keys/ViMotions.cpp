/*
 * Works out where a motion lands without touching the line or the cursor. ViMotionTarget picks a
 * small scanner for each motion and applies it count times, each step starting where the last one
 * ended. The word scanners stop at the ends of the text, while a find or bracket match that fails
 * gives no target. The result also says whether an operator includes the character landed on.
 */
#include "keys/ViMotions.hpp"

#include <algorithm>

#include "editor/LineRules.hpp"

namespace zu::keys {

namespace {

enum class Class : unsigned char { Blank, Word, Other };

Class ClassOf(char32_t c, bool bigWords) {
    if (IsBlank(c)) return Class::Blank;
    // With bigWords every non-blank falls into one class, so the same scanners serve w and W.
    if (bigWords || IsWordCharacter(c) || c == '_') return Class::Word;
    return Class::Other;
}

// Skips the rest of the run under the cursor, then blanks. In "foo.bar baz" it goes from 0 to 3
// and from 4 to 8. With no further word it returns the text's size, one past the last character,
// which lets dw take the last word whole.
std::size_t NextWordStart(std::u32string_view text, std::size_t at, bool big) {
    if (at >= text.size()) return text.size();
    Class start = ClassOf(text[at], big);
    while (at < text.size() && start != Class::Blank && ClassOf(text[at], big) == start) ++at;
    while (at < text.size() && ClassOf(text[at], big) == Class::Blank) ++at;
    return at;
}

std::size_t WordEnd(std::u32string_view text, std::size_t at, bool big) {
    if (at + 1 >= text.size()) return at;
    // Steps off first, so that a cursor already at a word's end goes on to the next: in "foo bar"
    // 2 leads to 6.
    ++at;
    while (at + 1 < text.size() && ClassOf(text[at], big) == Class::Blank) ++at;
    Class run = ClassOf(text[at], big);
    while (at + 1 < text.size() && ClassOf(text[at + 1], big) == run) ++at;
    return at;
}

std::size_t WordStartBefore(std::u32string_view text, std::size_t at, bool big) {
    if (at == 0) return 0;
    // Steps back first, so that a cursor at a word's start reaches the word before: in "foo bar" 4
    // leads to 0.
    --at;
    while (at > 0 && ClassOf(text[at], big) == Class::Blank) --at;
    Class run = ClassOf(text[at], big);
    while (at > 0 && ClassOf(text[at - 1], big) == run) --at;
    return at;
}

// The search begins beside the cursor, never on it. For t and T the result is then one short of
// the character: tb in "abcb" from 0 finds 1 and stays at 0. The count must be at least 1.
std::optional<std::size_t> FindCharacter(std::u32string_view text, std::size_t at, char32_t kind, char32_t c,
                                         std::size_t count) {
    bool forward = kind == 'f' || kind == 't';
    bool before = kind == 't' || kind == 'T';
    std::size_t position = at;
    for (std::size_t found = 0; found < count;) {
        if (forward ? position + 1 >= text.size() : position == 0) return std::nullopt;
        position += forward ? 1 : -1;
        if (text[position] == c) ++found;
    }
    if (before) position += forward ? -1 : 1;
    return position;
}

// A bracket and its partner share an index in these two strings; MatchingBracket relies on it.
constexpr std::u32string_view Opening = U"([{";
constexpr std::u32string_view Closing = U")]}";

// Takes the first bracket at or after the cursor and counts only its own kind: in "f(a[0])" from 0
// it starts at 1 and returns 6.
std::optional<std::size_t> MatchingBracket(std::u32string_view text, std::size_t at) {
    while (at < text.size() && Opening.find(text[at]) == std::u32string_view::npos &&
           Closing.find(text[at]) == std::u32string_view::npos)
        ++at;
    if (at >= text.size()) return std::nullopt;
    std::size_t open = Opening.find(text[at]);
    bool forward = open != std::u32string_view::npos;
    char32_t self = text[at];
    char32_t other = forward ? Closing[open] : Opening[Closing.find(self)];
    int depth = 0;
    for (std::size_t i = at; i < text.size(); forward ? ++i : --i) {
        depth += text[i] == self ? 1 : text[i] == other ? -1 : 0;
        if (depth == 0) return i;
        // Stops before --i would wrap round below 0.
        if (!forward && i == 0) break;
    }
    return std::nullopt;
}

template <typename Step>
std::size_t Repeat(std::size_t at, std::size_t count, Step step) {
    for (std::size_t i = 0; i < count; ++i) at = step(at);
    return at;
}

// Kind 0 would come out as t, so the caller must first check that there was a find.
ViFind Reversed(const ViFind& find) {
    auto flip = [](char32_t kind) -> char32_t { return kind == 'f' ? 'F' : kind == 'F' ? 'f' : kind == 't' ? 'T' : 't'; };
    return {flip(find.kind), find.character};
}

}  // namespace

bool IsViMotion(char32_t key) { return std::u32string_view(U"hl wWbBeE0^$fFtT;,%").find(key) != std::u32string_view::npos; }
bool ViMotionTakesCharacter(char32_t key) { return std::u32string_view(U"fFtT").find(key) != std::u32string_view::npos; }

std::size_t ViFirstNonBlank(std::u32string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// Needs a cursor on the text and a count of at least 1, or count - 1 wraps round. In "foo bar"
// from 2 a count of 1 stays at 2, where WordEnd would go on to 6.
std::size_t ViChangeWordEnd(std::u32string_view text, std::size_t cursor, std::size_t count, bool bigWords) {
    std::size_t at = cursor;
    Class run = ClassOf(text[at], bigWords);
    while (at + 1 < text.size() && ClassOf(text[at + 1], bigWords) == run) ++at;
    return Repeat(at, count - 1, [&](std::size_t from) { return WordEnd(text, from, bigWords); });
}

std::optional<ViTarget> ViMotionTarget(std::u32string_view text, std::size_t cursor, char32_t motion,
                                       char32_t character, std::size_t count, const ViFind& lastFind) {
    count = std::max<std::size_t>(count, 1);
    bool big = motion == 'W' || motion == 'B' || motion == 'E';
    switch (motion) {
    case 'h': return ViTarget{cursor - std::min(cursor, count), false};
    case 'l':
    // May return the text's size, so that dl can take the last character; a plain move has to pull
    // the cursor back.
    case ' ': return ViTarget{std::min(cursor + count, text.size()), false};
    case 'w':
    case 'W': return ViTarget{Repeat(cursor, count, [&](std::size_t at) { return NextWordStart(text, at, big); }), false};
    case 'b':
    case 'B': return ViTarget{Repeat(cursor, count, [&](std::size_t at) { return WordStartBefore(text, at, big); }), false};
    case 'e':
    case 'E': return ViTarget{Repeat(cursor, count, [&](std::size_t at) { return WordEnd(text, at, big); }), true};
    case '0': return ViTarget{0, false};
    case '^': return ViTarget{ViFirstNonBlank(text), false};
    case '$': return ViTarget{text.empty() ? 0 : text.size() - 1, true};
    case '%': {
        auto at = MatchingBracket(text, cursor);
        if (!at) return std::nullopt;
        return ViTarget{*at, true};
    }
    case ';':
    case ',': {
        if (lastFind.kind == 0) return std::nullopt;
        ViFind find = motion == ';' ? lastFind : Reversed(lastFind);
        // Goes one level deep only, as a remembered kind is one of f F t T.
        return ViMotionTarget(text, cursor, find.kind, find.character, count, lastFind);
    }
    default: break;
    }
    auto at = FindCharacter(text, cursor, motion, character, count);
    if (!at) return std::nullopt;
    // Only the forward finds take the character landed on; F and T stop before the one under the
    // cursor.
    return ViTarget{*at, motion == 'f' || motion == 't'};
}

}  // namespace zu::keys
