#pragma once
// Environment blocks: strings NAME=VALUE, each ended by 0, a closing 0, then
// (DOS 3 and later) the word 1 and the program's full path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/Memory.hpp"

namespace zu::machine {

inline constexpr std::size_t MaxEnvironmentBytes = 32768;
// Free bytes a program's copy gets beyond what it holds, so that SET can grow it.
inline constexpr std::size_t EnvironmentRoom = 512;

// The strings of the block at segment, each with its 0, the closing 0 left
// out; none when the block does not end within 32 KiB.
std::optional<std::string> ReadEnvironmentStrings(const Memory& memory, std::uint16_t segment);
std::string EnvironmentStrings(const std::vector<std::pair<std::string, std::string>>& variables);
// The block a program gets: its strings, the closing 0, the word 1 and its path.
std::string EnvironmentBlock(std::string_view strings, std::string_view programPath);

}  // namespace zu::machine
