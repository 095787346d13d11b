#pragma once
// Finding the interpreter's "Bad command or file name" on the screen.
#include <cstdint>
#include <string_view>

#include "editor/Console.hpp"
#include "text/BoundedString.hpp"

namespace zu {

inline constexpr std::string_view FailureMessage = "Bad command or file name";

// Columns 1 to 24 of a row (from 1), read in one run of cells; the cursor
// ends where it was.
Word ReadScreenRow(Console& console, std::uint8_t row);
// Sets errorPosition (row, column 1) when the message is found.
bool DetectFailure(Console& console, bool promptIsPlain, ScreenPos& errorPosition);

}  // namespace zu
