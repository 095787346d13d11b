#pragma once
// The control characters keys type, named once for both worlds: a PC key's
// character and a byte from the user's terminal are the same numbers.
#include <cstdint>

namespace zu::control {

inline constexpr std::uint8_t CtrlC = 3;  // interrupt
inline constexpr std::uint8_t CtrlD = 4;  // end of input
inline constexpr std::uint8_t CtrlG = 7;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t CtrlJ = 10;  // newline
inline constexpr std::uint8_t CtrlL = 12;
inline constexpr std::uint8_t CtrlR = 18;
inline constexpr std::uint8_t CtrlX = 24;
inline constexpr std::uint8_t CtrlZ = 26;  // suspend
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t CtrlBackslash = 28;  // quit

}  // namespace zu::control
