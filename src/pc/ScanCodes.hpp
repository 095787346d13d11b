#pragma once
// BIOS scan codes of the PC keyboard (US layout), and which key types each
// ASCII character.
#include <array>
#include <cstdint>

namespace zu::pc {

namespace scan {
inline constexpr std::uint8_t Escape = 1;
inline constexpr std::uint8_t Backspace = 14;
inline constexpr std::uint8_t Tab = 15;
inline constexpr std::uint8_t Enter = 28;
inline constexpr std::uint8_t Backslash = 43;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F10 = 68;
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

namespace detail {
struct KeyCap {
    std::uint8_t scanCode;
    const char* characters;  // unshifted, then shifted
};
inline constexpr KeyCap UsLayout[] = {
    {2, "1!"},  {3, "2@"},  {4, "3#"},   {5, "4$"},  {6, "5%"},   {7, "6^"},  {8, "7&"},  {9, "8*"},
    {10, "9("}, {11, "0)"}, {12, "-_"},  {13, "=+"}, {16, "qQ"},  {17, "wW"}, {18, "eE"}, {19, "rR"},
    {20, "tT"}, {21, "yY"}, {22, "uU"},  {23, "iI"}, {24, "oO"},  {25, "pP"}, {26, "[{"}, {27, "]}"},
    {30, "aA"}, {31, "sS"}, {32, "dD"},  {33, "fF"}, {34, "gG"},  {35, "hH"}, {36, "jJ"}, {37, "kK"},
    {38, "lL"}, {39, ";:"}, {40, "'\""}, {41, "`~"}, {43, "\\|"}, {44, "zZ"}, {45, "xX"}, {46, "cC"},
    {47, "vV"}, {48, "bB"}, {49, "nN"},  {50, "mM"}, {51, ",<"},  {52, ".>"}, {53, "/?"}, {57, " "},
};

constexpr std::array<std::uint8_t, 128> BuildPrintableScanCodes() {
    std::array<std::uint8_t, 128> table{};
    for (const KeyCap& cap : UsLayout)
        for (const char* c = cap.characters; *c != '\0'; ++c) table[static_cast<unsigned char>(*c)] = cap.scanCode;
    return table;
}

// Ctrl with a letter types its place in the alphabet with the letter's scan
// code; Backspace, Tab, Enter, Esc and Ctrl-\ have keys of their own.
constexpr std::array<std::uint8_t, 128> BuildTypedScanCodes() {
    std::array<std::uint8_t, 128> table = BuildPrintableScanCodes();
    for (std::uint8_t n = 1; n <= 26; ++n) table[n] = table['a' + n - 1];
    table[8] = scan::Backspace;
    table[9] = scan::Tab;
    table[13] = scan::Enter;
    table[27] = scan::Escape;
    table[28] = scan::Backslash;
    return table;
}
}  // namespace detail

// The scan code of the key that types a printable ASCII character (plainly or
// with Shift); 0 for the others.
inline constexpr std::array<std::uint8_t, 128> PrintableScanCodes = detail::BuildPrintableScanCodes();
static_assert(PrintableScanCodes['a'] == 30 && PrintableScanCodes['Z'] == 44 && PrintableScanCodes[' '] == 57);
static_assert(PrintableScanCodes[1] == 0 && PrintableScanCodes[127] == 0);

// The same with the control characters 1 to 28 as Ctrl and a key types them.
// Ctrl-@ and Ctrl-] to Ctrl-_ (0, 29 to 31) are 0 here: only a terminal tells
// those keys apart.
inline constexpr std::array<std::uint8_t, 128> TypedScanCodes = detail::BuildTypedScanCodes();
static_assert(TypedScanCodes[9] == 15 && TypedScanCodes[20] == 20 && TypedScanCodes[29] == 0);

}  // namespace zu::pc
