#pragma once
// What DOS's file services hand back and take: results, the standard
// handles, open modes and directory entry attributes.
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

}  // namespace zu::pc
