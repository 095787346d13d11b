/*
 * Turns readline's two spellings of a key into the bytes a terminal sends. ParseKeySequence calls
 * ParseOneKey until the quoted text is used up, each call advancing one shared position and
 * appending to one output string. ParseKeyName instead strips modifier prefixes from a bare name
 * and looks up what is left. Both apply control through ControlOf and write meta as an Esc byte in
 * front, so either result can serve as a keymap key.
 */
#include "keys/KeyNotation.hpp"

#include <array>

namespace zu::keys {

namespace {

constexpr char LowerOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int DigitValue(char c, int base) {
    // 99 is above both bases in use, so a character that is no digit fails the check below, just
    // as an 8 does in octal.
    int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    return value < base ? value : -1;
}

// Up to `most` digits of `base` from text[at]; at moves past them.
char NumberEscape(std::string_view text, std::size_t& at, int base, int most) {
    int value = 0;
    for (int n = 0; n < most && at < text.size() && DigitValue(text[at], base) >= 0; ++n)
        value = value * base + DigitValue(text[at++], base);
    // Three octal digits can exceed a byte: \777 adds up to 511, and the cast keeps the low eight
    // bits, 0xff.
    return static_cast<char>(value);
}

char SimpleEscape(char c) {
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'd': return Rubout;
    case 'e': return Escape;
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return c;  // \\ \" \' and any other character stand for themselves
    }
}

// One key from text[at] (a character, an escape, or \C- and \M- before one),
// appended to out; false when the text ends inside it.
bool ParseOneKey(std::string_view text, std::size_t& at, std::string& out) {
    if (at >= text.size()) return false;
    if (text[at] != '\\') {
        out += text[at++];
        return true;
    }
    if (++at >= text.size()) return false;
    std::string_view rest = text.substr(at);
    if (rest.starts_with("C-") || rest.starts_with("M-")) {
        bool control = rest[0] == 'C';
        at += 2;
        std::string key;
        // Recursion lets modifiers stack in either order. Control changes only the last byte, so
        // an Esc put there by an inner \M- survives: \C-\M-a and \M-\C-a both give Esc 0x01.
        if (!ParseOneKey(text, at, key)) return false;
        if (control) key.back() = ControlOf(key.back());
        else key.insert(key.begin(), Escape);
        out += key;
        return true;
    }
    char c = text[at++];
    if (c >= '0' && c <= '7') {
        // The digit just read belongs to the number, so step back and let NumberEscape count it.
        --at;
        out += NumberEscape(text, at, 8, 3);
    } else if (c == 'x' && at < text.size() && DigitValue(text[at], 16) >= 0) {
        out += NumberEscape(text, at, 16, 2);
    } else {
        out += SimpleEscape(c);
    }
    return true;
}

struct NamedKey {
    std::string_view name;
    char byte;
};
constexpr std::array<NamedKey, 12> NamedKeys{{
    {"rubout", Rubout},
    {"del", Rubout},
    {"esc", Escape},
    {"escape", Escape},
    {"lfd", '\n'},
    {"newline", '\n'},
    {"ret", '\r'},
    {"return", '\r'},
    {"spc", ' '},
    {"space", ' '},
    {"tab", '\t'},
    {"nul", '\0'},
}};

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerOf(a[i]) != LowerOf(b[i])) return false;
    return true;
}

std::optional<std::string> ParseKeySequence(std::string_view quoted) {
    std::string out;
    for (std::size_t at = 0; at < quoted.size();)
        if (!ParseOneKey(quoted, at, out)) return std::nullopt;
    return out;
}

std::optional<std::string> ParseKeyName(std::string_view name) {
    bool control = false;
    bool meta = false;
    for (bool more = true; more && name.size() > 1;) {
        more = false;
        // Each pass strips one prefix, so Control-Meta-u and M-C-u both set both flags and leave
        // "u".
        for (std::string_view prefix : {"control-", "c-", "meta-", "m-"}) {
            if (!StartsWithIgnoringCase(name, prefix)) continue;
            (prefix[0] == 'c' ? control : meta) = true;
            name.remove_prefix(prefix.size());
            more = true;
            break;
        }
    }
    // Optional rather than a zero char, because "nul" names a real key whose byte is zero.
    std::optional<char> key;
    if (name.size() == 1) key = name[0];
    for (const NamedKey& named : NamedKeys)
        if (EqualsIgnoringCase(named.name, name)) key = named.byte;
    if (!key) return std::nullopt;
    std::string out(1, control ? ControlOf(*key) : *key);
    if (meta) out.insert(out.begin(), Escape);
    return out;
}

}  // namespace zu::keys
