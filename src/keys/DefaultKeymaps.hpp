#pragma once
// readline's default bindings, one table per keymap, with zu's own keys
// (F1-F10 macros, Ctrl-\, the signals at the prompt) beside them. The
// terminal's own keys are named here and spelt by terminfo, whose strings
// the caller hands in; xterm's spellings are bound as well.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keys/Keymap.hpp"

namespace zu::keys {

enum class TerminalKey : std::uint8_t {
    Up, Down, Right, Left, Home, End, Insert, Delete, CtrlLeft, CtrlRight,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};
inline constexpr std::size_t TerminalKeyCount = static_cast<std::size_t>(TerminalKey::F10) + 1;

struct TerminalKeySpelling {
    TerminalKey key;
    std::string_view capability;            // terminfo's name for it
    std::array<std::string_view, 3> xterm;  // what xterm and its kin send, normal and application modes
};

inline constexpr std::array<TerminalKeySpelling, TerminalKeyCount> TerminalKeySpellings{{
    {TerminalKey::Up, "kcuu1", {"\x1b[A", "\x1bOA", ""}},
    {TerminalKey::Down, "kcud1", {"\x1b[B", "\x1bOB", ""}},
    {TerminalKey::Right, "kcuf1", {"\x1b[C", "\x1bOC", ""}},
    {TerminalKey::Left, "kcub1", {"\x1b[D", "\x1bOD", ""}},
    {TerminalKey::Home, "khome", {"\x1b[H", "\x1bOH", "\x1b[1~"}},
    {TerminalKey::End, "kend", {"\x1b[F", "\x1bOF", "\x1b[4~"}},
    {TerminalKey::Insert, "kich1", {"\x1b[2~", "", ""}},
    {TerminalKey::Delete, "kdch1", {"\x1b[3~", "", ""}},
    {TerminalKey::CtrlLeft, "kLFT5", {"\x1b[1;5D", "", ""}},
    {TerminalKey::CtrlRight, "kRIT5", {"\x1b[1;5C", "", ""}},
    {TerminalKey::F1, "kf1", {"\x1bOP", "\x1b[11~", ""}},
    {TerminalKey::F2, "kf2", {"\x1bOQ", "\x1b[12~", ""}},
    {TerminalKey::F3, "kf3", {"\x1bOR", "\x1b[13~", ""}},
    {TerminalKey::F4, "kf4", {"\x1bOS", "\x1b[14~", ""}},
    {TerminalKey::F5, "kf5", {"\x1b[15~", "", ""}},
    {TerminalKey::F6, "kf6", {"\x1b[17~", "", ""}},
    {TerminalKey::F7, "kf7", {"\x1b[18~", "", ""}},
    {TerminalKey::F8, "kf8", {"\x1b[19~", "", ""}},
    {TerminalKey::F9, "kf9", {"\x1b[20~", "", ""}},
    {TerminalKey::F10, "kf10", {"\x1b[21~", "", ""}},
}};

// By TerminalKey: the user's terminfo strings, empty where it has none.
using TerminalKeySequences = std::array<std::string, TerminalKeyCount>;

// A key in readline's quoted notation, or a terminal key, and its command.
struct DefaultBinding {
    std::string_view keys;
    Command command;
};
struct DefaultKeyBinding {
    TerminalKey key;
    Command command;
};

std::span<const DefaultBinding> DefaultBindings(KeymapName keymap);
std::span<const DefaultKeyBinding> DefaultTerminalBindings();  // the same in every keymap

// The three keymaps as readline starts them.
Keymaps DefaultKeymaps(const TerminalKeySequences& terminal);

}  // namespace zu::keys
