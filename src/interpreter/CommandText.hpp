#pragma once
// Small text operations of the command line: case, spaces, words, numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/DosCommands.hpp"
#include "pc/DosNames.hpp"

namespace zu::interpreter {

using pc::SameDosName;  // without regard to a-z case
using pc::UpperDosChar;
std::string Upper(std::string_view text);

bool IsBlank(char c);  // space or tab
std::string_view TrimLeft(std::string_view text);
std::string_view Trim(std::string_view text);

using pc::CommandWordLength;

// The parameters of a tail: separated by spaces, tabs, commas, semicolons and
// equals signs; with switchesApart a "/" always begins a parameter of its own
// (DIR/W/P).
std::vector<std::string> SplitParameters(std::string_view tail, bool switchesApart = true);

// Parameters with the switches taken apart: "/w" becomes "W".
struct Parameters {
    std::vector<std::string> values;
    std::vector<std::string> switches;
};
Parameters ParseParameters(std::string_view tail);

std::string Decimal(std::uint32_t value);  // text/Decimal as a std::string
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);
std::string TwoDigits(unsigned value);

}  // namespace zu::interpreter
