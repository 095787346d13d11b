#pragma once
// Where the DOS kernel keeps things in PC memory.
#include <cstdint>

namespace zu::machine {

// DOS's own data, below the memory arena: the line buffer behind reads of the
// console handle, and the transfer area of searches made before any program runs.
inline constexpr std::uint16_t DosDataSegment = 0x0060;
inline constexpr std::uint16_t ConsoleLineOffset = 0x0000;  // 130 bytes, function 0Ah form
inline constexpr std::uint16_t DefaultDtaOffset = 0x0100;   // 128 bytes

// Conventional memory that functions 48h to 4Ah and load-and-execute hand
// out: the first memory control block stands at ArenaStart; the arena ends
// below ArenaEnd (above it lie the test guests' fixed segments).
inline constexpr std::uint16_t ArenaStart = 0x0100;
inline constexpr std::uint16_t ArenaEnd = 0x9000;

}  // namespace zu::machine
