#pragma once
// What DOS's file services hand back and take: results, the standard
// handles, open modes, directory entry attributes and the find result.
#include <cstdint>

namespace zu::pc {

// A DOS result: the value in AX, or the error code when CF was set.
struct DosResult {
    bool ok;
    std::uint16_t value;
};

inline constexpr std::uint16_t StandardInput = 0;
inline constexpr std::uint16_t StandardOutput = 1;
inline constexpr std::uint16_t StandardError = 2;

// Function 3Dh's access code (AL, low three bits).
namespace open_access {
inline constexpr std::uint8_t Read = 0;
inline constexpr std::uint8_t Write = 1;
inline constexpr std::uint8_t ReadWrite = 2;
}  // namespace open_access

namespace dos_attribute {
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t System = 0x04;
inline constexpr std::uint8_t VolumeLabel = 0x08;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
// What function 43h may set; the others belong to the directory itself.
inline constexpr std::uint8_t Settable = ReadOnly | Hidden | System | Archive;
}  // namespace dos_attribute

// What functions 4Eh and 4Fh leave in the transfer area: 43 bytes, of which
// the first 21 are DOS's own record of the search (offsets in bytes).
namespace find_result {
inline constexpr std::uint16_t Reserved = 0x00;
inline constexpr std::uint16_t ReservedBytes = 21;
inline constexpr std::uint16_t Attributes = 0x15;
inline constexpr std::uint16_t Time = 0x16;  // packed DOS time, then date
inline constexpr std::uint16_t Date = 0x18;
inline constexpr std::uint16_t Size = 0x1A;  // 32 bits, low word first
inline constexpr std::uint16_t Name = 0x1E;  // ASCIIZ, "NAME.EXT"
inline constexpr std::uint16_t NameBytes = 13;
inline constexpr std::uint16_t Bytes = Name + NameBytes;
static_assert(Reserved + ReservedBytes == Attributes && Bytes == 43);
}  // namespace find_result

}  // namespace zu::pc
