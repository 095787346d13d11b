#pragma once
// The program segment prefix and the load-and-execute parameter block, as
// DOS lays them out (offsets in bytes).
#include <cstdint>

namespace zu::pc {

inline constexpr std::uint16_t ParagraphBytes = 16;

namespace psp {
inline constexpr std::uint16_t Bytes = 256;
inline constexpr std::uint16_t Paragraphs = Bytes / ParagraphBytes;
inline constexpr std::uint16_t MemoryTop = 0x02;
inline constexpr std::uint16_t TerminateVector = 0x0A;  // INT 22h, 23h, 24h as they were at the start
inline constexpr std::uint16_t ParentPsp = 0x16;
inline constexpr std::uint16_t HandleTable = 0x18;
inline constexpr std::uint16_t Environment = 0x2C;
inline constexpr std::uint16_t CallerStack = 0x2E;  // SS:SP at the program's last EXEC (SP first)
inline constexpr std::uint16_t HandleCount = 0x32;
inline constexpr std::uint16_t HandleTablePointer = 0x34;
inline constexpr std::uint16_t PreviousPsp = 0x38;
inline constexpr std::uint16_t DosCall = 0x50;
inline constexpr std::uint16_t Fcb1 = 0x5C;
inline constexpr std::uint16_t Fcb2 = 0x6C;
inline constexpr std::uint16_t FcbCopied = 12;  // drive, name and extension
inline constexpr std::uint16_t TailCount = 0x80;
inline constexpr std::uint16_t TailText = 0x81;
inline constexpr std::uint16_t Dta = 0x80;
}  // namespace psp

// Far pointers are stored offset first, then segment.
namespace exec_block {
inline constexpr std::uint16_t Environment = 0x00;  // segment; 0 = the caller's
inline constexpr std::uint16_t Tail = 0x02;
inline constexpr std::uint16_t Fcb1 = 0x06;
inline constexpr std::uint16_t Fcb2 = 0x0A;
inline constexpr std::uint16_t Bytes = 0x0E;
// Filled by function 4Bh 01h: the loaded program's SS:SP and CS:IP (offset first).
inline constexpr std::uint16_t StartStack = 0x0E;
inline constexpr std::uint16_t StartCode = 0x12;
// Function 4Bh 03h's block instead: where the overlay goes, and what its segment words get added.
inline constexpr std::uint16_t OverlaySegment = 0x00;
inline constexpr std::uint16_t RelocationFactor = 0x02;
}  // namespace exec_block

}  // namespace zu::pc
