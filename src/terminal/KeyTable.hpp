#pragma once
// What the terminal's keys are on a PC keyboard: (character, scan code) pairs
// as the keyboard BIOS hands them out, for the terminfo entry's key
// capabilities, for typed characters and for the escape sequences some
// terminfo entries lack.
#include <array>
#include <cstdint>
#include <optional>

#include "machine/KeyQueue.hpp"
#include "pc/ScanCodes.hpp"

namespace zu::terminal {

using machine::Key;

inline constexpr Key Extended(std::uint8_t scanCode) { return {0, scanCode}; }

namespace scan = pc::scan;

// ---- Typed characters.

namespace detail {
// Ctrl and a key as the PC's keyboard gives them, and the four that a key
// script leaves to the terminal: Ctrl-@ (Ctrl-2), Ctrl-], Ctrl-^ (Ctrl-6)
// and Ctrl-_ (Ctrl-minus).
constexpr std::array<Key, 32> BuildControlKeys() {
    std::array<Key, 32> table{};
    for (std::uint8_t n = 1; n <= 28; ++n) table[n] = {n, pc::TypedScanCodes[n]};
    table[0] = {0, pc::PrintableScanCodes['2']};
    table[29] = {29, pc::PrintableScanCodes[']']};
    table[30] = {30, pc::PrintableScanCodes['6']};
    table[31] = {31, pc::PrintableScanCodes['-']};
    return table;
}
}  // namespace detail

// Control characters 0 to 31 as typed.
inline constexpr std::array<Key, 32> ControlKeys = detail::BuildControlKeys();
static_assert(ControlKeys.size() == 32);

inline constexpr std::uint8_t Delete = 127;  // what most terminals send for Backspace
inline constexpr Key BackspaceKey{8, scan::Backspace};

// ---- Key capabilities of a terminfo entry.

struct CapabilityKey {
    const char* capability;
    Key key;
};

inline constexpr CapabilityKey EditingCapabilities[] = {
    {"kbs", BackspaceKey},
    {"kent", {13, scan::Enter}},
    {"kcbt", Extended(scan::Tab)},
    {"kich1", Extended(scan::Insert)},
    {"kdch1", Extended(scan::Delete)},
    {"khome", Extended(scan::Home)},
    {"kend", Extended(scan::End)},
    {"kpp", Extended(scan::PageUp)},
    {"knp", Extended(scan::PageDown)},
    {"kcuu1", Extended(scan::Up)},
    {"kcud1", Extended(scan::Down)},
    {"kcub1", Extended(scan::Left)},
    {"kcuf1", Extended(scan::Right)},
    // The keypad in application mode.
    {"ka1", Extended(scan::Home)},
    {"ka3", Extended(scan::PageUp)},
    {"kb2", Extended(scan::Centre)},
    {"kc1", Extended(scan::End)},
    {"kc3", Extended(scan::PageDown)},
    // Shift does not change these keys' codes on a PC.
    {"kri", Extended(scan::Up)},
    {"kind", Extended(scan::Down)},
    {"kPRV", Extended(scan::PageUp)},
    {"kNXT", Extended(scan::PageDown)},
    {"kLFT", Extended(scan::Left)},
    {"kRIT", Extended(scan::Right)},
    {"kHOM", Extended(scan::Home)},
    {"kEND", Extended(scan::End)},
    {"kIC", Extended(scan::Insert)},
    {"kDC", Extended(scan::Delete)},
};

// Function keys by their terminfo number: kf1-kf12 plain, kf13-kf24 with
// Shift, kf25-kf36 with Ctrl, kf49-kf60 with Alt.
struct FunctionKey {
    int number;  // n of kf<n>
    Key key;
};

namespace detail {
struct FunctionRow {
    int firstNumber;          // kf<n> of the row's F1
    std::uint8_t firstScan;   // scan code of F1 with that modifier
    std::uint8_t elevenScan;  // F11; F12 follows it
};
inline constexpr FunctionRow FunctionRows[] = {
    {1, scan::F1, scan::F11},
    {13, scan::ShiftF1, scan::ShiftF11},
    {25, scan::CtrlF1, scan::CtrlF11},
    {49, scan::AltF1, scan::AltF11},
};

constexpr std::array<FunctionKey, std::size(FunctionRows) * 12> BuildFunctionKeys() {
    std::array<FunctionKey, std::size(FunctionRows) * 12> table{};
    std::size_t i = 0;
    for (const FunctionRow& row : FunctionRows) {
        for (int n = 0; n < 10; ++n)
            table[i++] = {row.firstNumber + n, Extended(static_cast<std::uint8_t>(row.firstScan + n))};
        for (int n = 0; n < 2; ++n)
            table[i++] = {row.firstNumber + 10 + n, Extended(static_cast<std::uint8_t>(row.elevenScan + n))};
    }
    return table;
}
}  // namespace detail

inline constexpr auto FunctionKeys = detail::BuildFunctionKeys();
static_assert(FunctionKeys.size() == 48);

// ---- Keys with Ctrl: found through the terminfo entry's extended
// capabilities, else by the sequence xterm sends (screen-256color and
// tmux-256color lack them).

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
// inner TERM says), for the keys a terminfo entry lacks.

struct SequenceKey {
    std::array<char, 12> sequence;  // NUL-terminated
    Key key;
};

namespace detail {
constexpr SequenceKey Sequence(const char* text, Key key) {
    SequenceKey k{{}, key};
    for (std::size_t i = 0; text[i] != '\0' && i + 1 < k.sequence.size(); ++i) k.sequence[i] = text[i];
    return k;
}

inline constexpr Key UpKey = Extended(scan::Up), DownKey = Extended(scan::Down), LeftKey = Extended(scan::Left),
                     RightKey = Extended(scan::Right), HomeKey = Extended(scan::Home), EndKey = Extended(scan::End);

inline constexpr SequenceKey PlainSequences[] = {
    Sequence("\x1b[A", UpKey),
    Sequence("\x1b[B", DownKey),
    Sequence("\x1b[C", RightKey),
    Sequence("\x1b[D", LeftKey),
    Sequence("\x1bOA", UpKey),
    Sequence("\x1bOB", DownKey),
    Sequence("\x1bOC", RightKey),
    Sequence("\x1bOD", LeftKey),
    Sequence("\x1b[H", HomeKey),
    Sequence("\x1b[F", EndKey),
    Sequence("\x1bOH", HomeKey),
    Sequence("\x1bOF", EndKey),
    Sequence("\x1b[1~", HomeKey),
    Sequence("\x1b[4~", EndKey),
    Sequence("\x1b[7~", HomeKey),
    Sequence("\x1b[8~", EndKey),
    Sequence("\x1b[2~", Extended(scan::Insert)),
    Sequence("\x1b[3~", Extended(scan::Delete)),
    Sequence("\x1b[5~", Extended(scan::PageUp)),
    Sequence("\x1b[6~", Extended(scan::PageDown)),
    Sequence("\x1b[Z", Extended(scan::Tab)),
    Sequence("\x1bOP", Extended(scan::F1)),
    Sequence("\x1bOQ", Extended(scan::F1 + 1)),
    Sequence("\x1bOR", Extended(scan::F1 + 2)),
    Sequence("\x1bOS", Extended(scan::F1 + 3)),
    Sequence("\x1b[11~", Extended(scan::F1)),
    Sequence("\x1b[12~", Extended(scan::F1 + 1)),
    Sequence("\x1b[13~", Extended(scan::F1 + 2)),
    Sequence("\x1b[14~", Extended(scan::F1 + 3)),
};

// The numbers xterm gives F5 to F12 in "CSI n ~", and the final letters of F1 to F4.
inline constexpr int XtermFunctionNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
inline constexpr char FunctionLetters[] = {'P', 'Q', 'R', 'S'};
// xterm's modifier parameter and the terminfo numbers' offset for Shift, Ctrl and Alt.
struct Modifier {
    char parameter;
    int numberOffset;
};
inline constexpr Modifier Modifiers[] = {{'2', 12}, {'5', 24}, {'3', 48}};

constexpr Key FunctionKeyNumbered(int number) {
    for (const FunctionKey& k : FunctionKeys)
        if (k.number == number) return k.key;
    return {};
}

constexpr SequenceKey FunctionSequence(int key, char modifier, Key pcKey) {
    SequenceKey k{{}, pcKey};
    std::size_t i = 0;
    auto put = [&](char c) { k.sequence[i++] = c; };
    put('\x1b');
    put('[');
    if (key <= 4) {
        put('1');
    } else {
        int n = XtermFunctionNumbers[key - 5];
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
    for (int key = 5; key <= 12; ++key) table[i++] = FunctionSequence(key, 0, FunctionKeyNumbered(key));
    for (const Modifier& m : Modifiers)
        for (int key = 1; key <= 12; ++key)
            table[i++] = FunctionSequence(key, m.parameter, FunctionKeyNumbered(key + m.numberOffset));
    return table;
}
}  // namespace detail

inline constexpr auto XtermSequences = detail::BuildXtermSequences();
static_assert(XtermSequences.size() == 29 + 8 + 36);

// xterm's editing keys with Shift, which a PC gives the codes of the keys alone.
inline constexpr SequenceKey ShiftedSequences[] = {
    detail::Sequence("\x1b[1;2A", detail::UpKey),          detail::Sequence("\x1b[1;2B", detail::DownKey),
    detail::Sequence("\x1b[1;2C", detail::RightKey),       detail::Sequence("\x1b[1;2D", detail::LeftKey),
    detail::Sequence("\x1b[1;2H", detail::HomeKey),        detail::Sequence("\x1b[1;2F", detail::EndKey),
    detail::Sequence("\x1b[2;2~", Extended(scan::Insert)), detail::Sequence("\x1b[3;2~", Extended(scan::Delete)),
    detail::Sequence("\x1b[5;2~", Extended(scan::PageUp)), detail::Sequence("\x1b[6;2~", Extended(scan::PageDown)),
};

// The numeric keypad of a terminal that keeps it in application mode (SS3
// and a letter), as a PC's keypad types with Num Lock on: the character with
// the scan code of its keypad key.
inline constexpr SequenceKey KeypadSequences[] = {
    detail::Sequence("\x1bOj", {'*', 55}), detail::Sequence("\x1bOk", {'+', 78}),
    detail::Sequence("\x1bOl", {',', 51}), detail::Sequence("\x1bOm", {'-', 74}),
    detail::Sequence("\x1bOn", {'.', 83}), detail::Sequence("\x1bOo", {'/', 53}),
    detail::Sequence("\x1bOp", {'0', 82}), detail::Sequence("\x1bOq", {'1', 79}),
    detail::Sequence("\x1bOr", {'2', 80}), detail::Sequence("\x1bOs", {'3', 81}),
    detail::Sequence("\x1bOt", {'4', 75}), detail::Sequence("\x1bOu", {'5', 76}),
    detail::Sequence("\x1bOv", {'6', 77}), detail::Sequence("\x1bOw", {'7', 71}),
    detail::Sequence("\x1bOx", {'8', 72}), detail::Sequence("\x1bOy", {'9', 73}),
    detail::Sequence("\x1bOX", {'=', 13}), detail::Sequence("\x1bOM", {13, scan::Enter}),
};

// ---- Lookups.

// The key of a typed character: control characters, Delete as Backspace,
// ASCII with its scan code, the rest of code page 437 with scan code 0;
// none when code page 437 has no such character.
std::optional<Key> KeyForCharacter(char32_t character);

}  // namespace zu::terminal
