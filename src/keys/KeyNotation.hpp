#pragma once
// readline's notation for keys, as ~/.inputrc writes them: the quoted form
// ("\C-x\C-r", "\e[A", "\M-f", octal and hex escapes) and the key-name form
// (Control-u, Meta-Rubout, Esc, Return, Tab, Space ...). Meta is the Esc
// prefix, as terminals send Alt: zu's bytes beyond ASCII are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace zu::keys {

inline constexpr char Escape = '\x1b';
inline constexpr char Rubout = '\x7f';

// The bytes of a quoted key sequence or macro text, without its quotes;
// none when an escape is cut short (a trailing "\" or "\C-").
std::optional<std::string> ParseKeySequence(std::string_view quoted);
// The bytes of a key name; none for a name readline does not know.
std::optional<std::string> ParseKeyName(std::string_view name);

// Control-x as a byte: Control-? is Rubout, others keep their low five bits.
constexpr char ControlOf(char c) {
    if (c == '?') return Rubout;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return static_cast<char>(c & 0x1f);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zu::keys
