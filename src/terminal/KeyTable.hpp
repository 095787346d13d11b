#pragma once
// What the terminal's keys are on a PC keyboard: (character, scan code) pairs
// as the keyboard BIOS hands them out, for ncurses key codes, for typed
// characters and for the escape sequences some terminfo entries lack.
#include <array>
#include <cstdint>
#include <optional>

#include "machine/KeyQueue.hpp"
#include "terminal/Curses.hpp"

namespace zu::terminal {

using machine::Key;

inline constexpr Key Extended(std::uint8_t scanCode) { return {0, scanCode}; }

// PC scan codes of the US layout.
namespace scan {
inline constexpr std::uint8_t Escape = 1;
inline constexpr std::uint8_t Backspace = 14;
inline constexpr std::uint8_t Tab = 15;
inline constexpr std::uint8_t Enter = 28;
inline constexpr std::uint8_t Backslash = 43;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PageUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Centre = 76;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PageDown = 81;
inline constexpr std::uint8_t Insert = 82;
inline constexpr std::uint8_t Delete = 83;
inline constexpr std::uint8_t ShiftF1 = 84;
inline constexpr std::uint8_t CtrlF1 = 94;
inline constexpr std::uint8_t AltF1 = 104;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
inline constexpr std::uint8_t CtrlPageDown = 118;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t CtrlPageUp = 132;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t ShiftF11 = 135;
inline constexpr std::uint8_t CtrlF11 = 137;
inline constexpr std::uint8_t AltF11 = 139;
inline constexpr std::uint8_t CtrlUp = 141;
inline constexpr std::uint8_t CtrlDown = 145;
inline constexpr std::uint8_t CtrlInsert = 146;
inline constexpr std::uint8_t CtrlDelete = 147;
}  // namespace scan

// ---- Printable ASCII: the scan code of the key that types it.

namespace detail {
struct KeyCap {
    std::uint8_t scanCode;
    const char* characters;  // unshifted, then shifted
};
inline constexpr KeyCap UsLayout[] = {
    {2, "1!"},  {3, "2@"},  {4, "3#"},  {5, "4$"},  {6, "5%"},  {7, "6^"},  {8, "7&"},  {9, "8*"},
    {10, "9("}, {11, "0)"}, {12, "-_"}, {13, "=+"}, {16, "qQ"}, {17, "wW"}, {18, "eE"}, {19, "rR"},
    {20, "tT"}, {21, "yY"}, {22, "uU"}, {23, "iI"}, {24, "oO"}, {25, "pP"}, {26, "[{"}, {27, "]}"},
    {30, "aA"}, {31, "sS"}, {32, "dD"}, {33, "fF"}, {34, "gG"}, {35, "hH"}, {36, "jJ"}, {37, "kK"},
    {38, "lL"}, {39, ";:"}, {40, "'\""}, {41, "`~"}, {43, "\\|"}, {44, "zZ"}, {45, "xX"}, {46, "cC"},
    {47, "vV"}, {48, "bB"}, {49, "nN"}, {50, "mM"}, {51, ",<"}, {52, ".>"}, {53, "/?"}, {57, " "},
};

constexpr std::array<std::uint8_t, 128> BuildAsciiScanCodes() {
    std::array<std::uint8_t, 128> table{};
    for (const KeyCap& cap : UsLayout)
        for (const char* c = cap.characters; *c != '\0'; ++c) table[static_cast<unsigned char>(*c)] = cap.scanCode;
    return table;
}

// Ctrl with a letter gives its position in the alphabet, with the letter's scan code.
constexpr std::array<Key, 32> BuildControlKeys() {
    constexpr std::array<std::uint8_t, 128> ascii = BuildAsciiScanCodes();
    std::array<Key, 32> table{};
    for (std::uint8_t n = 1; n <= 26; ++n) table[n] = {n, ascii['a' + n - 1]};
    table[0] = {0, 3};                      // Ctrl-@ is Ctrl-2
    table[8] = {8, scan::Backspace};        // Ctrl-H and Backspace are one byte
    table[9] = {9, scan::Tab};              // Ctrl-I is Tab
    table[13] = {13, scan::Enter};          // Ctrl-M is Enter
    table[27] = {27, scan::Escape};
    table[28] = {28, scan::Backslash};      // Ctrl-backslash
    table[29] = {29, ascii[']']};
    table[30] = {30, ascii['6']};           // Ctrl-^ is Ctrl-6
    table[31] = {31, ascii['-']};           // Ctrl-_ is Ctrl-minus
    return table;
}
}  // namespace detail

inline constexpr std::array<std::uint8_t, 128> AsciiScanCodes = detail::BuildAsciiScanCodes();
static_assert(AsciiScanCodes['a'] == 30 && AsciiScanCodes['Z'] == 44 && AsciiScanCodes[' '] == 57);

// Control characters 0 to 31 as typed.
inline constexpr std::array<Key, 32> ControlKeys = detail::BuildControlKeys();
static_assert(ControlKeys.size() == 32);

inline constexpr std::uint8_t Delete = 127;  // what most terminals send for Backspace
inline constexpr Key BackspaceKey{8, scan::Backspace};

// ---- ncurses key codes.

struct CursesKey {
    int code;
    Key key;
};

namespace detail {
struct FunctionRow {
    int firstCurses;       // KEY_F(n) of the row's F1
    std::uint8_t firstScan;  // scan code of F1 with that modifier
    std::uint8_t elevenScan; // F11; F12 follows it
};
// ncurses numbers F1-F12 plain, +12 with Shift, +24 with Ctrl, +48 with Alt.
inline constexpr FunctionRow FunctionRows[] = {
    {1, scan::F1, scan::F11},
    {13, scan::ShiftF1, scan::ShiftF11},
    {25, scan::CtrlF1, scan::CtrlF11},
    {49, scan::AltF1, scan::AltF11},
};

inline constexpr CursesKey EditingKeys[] = {
    {KEY_BACKSPACE, BackspaceKey},
    {KEY_ENTER, {13, scan::Enter}},
    {KEY_BTAB, Extended(scan::Tab)},
    {KEY_IC, Extended(scan::Insert)},
    {KEY_DC, Extended(scan::Delete)},
    {KEY_HOME, Extended(scan::Home)},
    {KEY_END, Extended(scan::End)},
    {KEY_PPAGE, Extended(scan::PageUp)},
    {KEY_NPAGE, Extended(scan::PageDown)},
    {KEY_UP, Extended(scan::Up)},
    {KEY_DOWN, Extended(scan::Down)},
    {KEY_LEFT, Extended(scan::Left)},
    {KEY_RIGHT, Extended(scan::Right)},
    // The keypad in application mode.
    {KEY_A1, Extended(scan::Home)},
    {KEY_A3, Extended(scan::PageUp)},
    {KEY_B2, Extended(scan::Centre)},
    {KEY_C1, Extended(scan::End)},
    {KEY_C3, Extended(scan::PageDown)},
    // Shift does not change these keys' codes on a PC.
    {KEY_SLEFT, Extended(scan::Left)},
    {KEY_SRIGHT, Extended(scan::Right)},
    {KEY_SHOME, Extended(scan::Home)},
    {KEY_SEND, Extended(scan::End)},
    {KEY_SIC, Extended(scan::Insert)},
    {KEY_SDC, Extended(scan::Delete)},
};

inline constexpr std::size_t FunctionKeyCount = std::size(FunctionRows) * 12;

constexpr std::array<CursesKey, std::size(EditingKeys) + FunctionKeyCount> BuildCursesKeys() {
    std::array<CursesKey, std::size(EditingKeys) + FunctionKeyCount> table{};
    std::size_t i = 0;
    for (const CursesKey& k : EditingKeys) table[i++] = k;
    for (const FunctionRow& row : FunctionRows) {
        for (int n = 0; n < 10; ++n)
            table[i++] = {KEY_F(row.firstCurses + n), Extended(static_cast<std::uint8_t>(row.firstScan + n))};
        for (int n = 0; n < 2; ++n)
            table[i++] = {KEY_F(row.firstCurses + 10 + n), Extended(static_cast<std::uint8_t>(row.elevenScan + n))};
    }
    return table;
}
}  // namespace detail

inline constexpr auto CursesKeys = detail::BuildCursesKeys();
static_assert(CursesKeys.size() == 24 + 48);

// ---- Keys with Ctrl that have no ncurses code of their own: found through
// the terminfo entry's extended capabilities, or bound to the sequence xterm
// sends (screen-256color and tmux-256color lack them).

struct ModifiedKey {
    const char* capability;
    const char* xtermSequence;
    Key key;
};

inline constexpr std::array<ModifiedKey, 10> ModifiedKeys{{
    {"kLFT5", "\x1b[1;5D", Extended(scan::CtrlLeft)},
    {"kRIT5", "\x1b[1;5C", Extended(scan::CtrlRight)},
    {"kEND5", "\x1b[1;5F", Extended(scan::CtrlEnd)},
    {"kHOM5", "\x1b[1;5H", Extended(scan::CtrlHome)},
    {"kUP5", "\x1b[1;5A", Extended(scan::CtrlUp)},
    {"kDN5", "\x1b[1;5B", Extended(scan::CtrlDown)},
    {"kPRV5", "\x1b[5;5~", Extended(scan::CtrlPageUp)},
    {"kNXT5", "\x1b[6;5~", Extended(scan::CtrlPageDown)},
    {"kIC5", "\x1b[2;5~", Extended(scan::CtrlInsert)},
    {"kDC5", "\x1b[3;5~", Extended(scan::CtrlDelete)},
}};

// ---- Sequences of xterm and its followers (tmux sends these whatever the
// inner TERM says) bound to ncurses codes when the terminfo entry lacks them.

struct SequenceKey {
    std::array<char, 12> sequence;  // NUL-terminated
    int code;
};

namespace detail {
constexpr SequenceKey Sequence(const char* text, int code) {
    SequenceKey k{{}, code};
    for (std::size_t i = 0; text[i] != '\0' && i + 1 < k.sequence.size(); ++i) k.sequence[i] = text[i];
    return k;
}

inline constexpr SequenceKey PlainSequences[] = {
    Sequence("\x1b[A", KEY_UP),     Sequence("\x1b[B", KEY_DOWN),  Sequence("\x1b[C", KEY_RIGHT),
    Sequence("\x1b[D", KEY_LEFT),   Sequence("\x1bOA", KEY_UP),    Sequence("\x1bOB", KEY_DOWN),
    Sequence("\x1bOC", KEY_RIGHT),  Sequence("\x1bOD", KEY_LEFT),  Sequence("\x1b[H", KEY_HOME),
    Sequence("\x1b[F", KEY_END),    Sequence("\x1bOH", KEY_HOME),  Sequence("\x1bOF", KEY_END),
    Sequence("\x1b[1~", KEY_HOME),  Sequence("\x1b[4~", KEY_END),  Sequence("\x1b[7~", KEY_HOME),
    Sequence("\x1b[8~", KEY_END),   Sequence("\x1b[2~", KEY_IC),   Sequence("\x1b[3~", KEY_DC),
    Sequence("\x1b[5~", KEY_PPAGE), Sequence("\x1b[6~", KEY_NPAGE), Sequence("\x1b[Z", KEY_BTAB),
    Sequence("\x1bOP", KEY_F(1)),   Sequence("\x1bOQ", KEY_F(2)),  Sequence("\x1bOR", KEY_F(3)),
    Sequence("\x1bOS", KEY_F(4)),   Sequence("\x1b[11~", KEY_F(1)), Sequence("\x1b[12~", KEY_F(2)),
    Sequence("\x1b[13~", KEY_F(3)), Sequence("\x1b[14~", KEY_F(4)),
};

// The numbers xterm gives F5 to F12 in "CSI n ~", and the final letters of F1 to F4.
inline constexpr int FunctionNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
inline constexpr char FunctionLetters[] = {'P', 'Q', 'R', 'S'};
// xterm's modifier parameter and ncurses' offset for Shift, Ctrl and Alt.
struct Modifier {
    char parameter;
    int cursesOffset;
};
inline constexpr Modifier Modifiers[] = {{'2', 12}, {'5', 24}, {'3', 48}};

constexpr SequenceKey FunctionSequence(int key, char modifier, int code) {
    SequenceKey k{{}, code};
    std::size_t i = 0;
    auto put = [&](char c) { k.sequence[i++] = c; };
    put('\x1b');
    put('[');
    if (key <= 4) {
        put('1');
    } else {
        int n = FunctionNumbers[key - 5];
        put(static_cast<char>('0' + n / 10));
        put(static_cast<char>('0' + n % 10));
    }
    if (modifier != 0) {
        put(';');
        put(modifier);
    }
    put(key <= 4 ? FunctionLetters[key - 1] : '~');
    return k;
}

inline constexpr std::size_t SequenceCount = std::size(PlainSequences) + 8 + std::size(Modifiers) * 12;

constexpr std::array<SequenceKey, SequenceCount> BuildXtermSequences() {
    std::array<SequenceKey, SequenceCount> table{};
    std::size_t i = 0;
    for (const SequenceKey& k : PlainSequences) table[i++] = k;
    for (int key = 5; key <= 12; ++key) table[i++] = FunctionSequence(key, 0, KEY_F(key));
    for (const Modifier& m : Modifiers)
        for (int key = 1; key <= 12; ++key) table[i++] = FunctionSequence(key, m.parameter, KEY_F(key + m.cursesOffset));
    return table;
}
}  // namespace detail

inline constexpr auto XtermSequences = detail::BuildXtermSequences();
static_assert(XtermSequences.size() == 29 + 8 + 36);

// ---- Lookups.

// The key of an ncurses key code from CursesKeys; none for codes a PC lacks.
std::optional<Key> KeyForCursesCode(int code);
// The key of a typed character: control characters, Delete as Backspace,
// ASCII with its scan code, the rest of code page 437 with scan code 0;
// none when code page 437 has no such character.
std::optional<Key> KeyForCharacter(char32_t character);

}  // namespace zu::terminal
