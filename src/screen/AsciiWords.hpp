#pragma once
// Program output read eight bytes at a time while it is plain text.
#include <cstdint>
#include <cstring>

namespace zu::screen {

constexpr std::uint64_t EachByte = 0x0101010101010101u;
constexpr std::uint64_t HighBits = 0x8080808080808080u;

constexpr bool IsPrintableAscii(char byte) { return byte >= 0x20 && byte < 0x7F; }

inline std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether one of the eight bytes is a C0 control or DEL (a byte beyond ASCII
// is neither). A borrow only runs on past a byte that was found.
constexpr bool HasControlOrDelete(std::uint64_t word) {
    const std::uint64_t belowSpace = (word - 0x20 * EachByte) & ~word;
    const std::uint64_t notDelete = word ^ (0x7F * EachByte);
    const std::uint64_t isDelete = (notDelete - EachByte) & ~notDelete;
    return ((belowSpace | isDelete) & HighBits) != 0;
}

}  // namespace zu::screen
