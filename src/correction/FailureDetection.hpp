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

// The cursor stands after one of the interpreter's own questions (DATE's or
// TIME's), whose answer is no command line.
bool AtInterpreterQuestion(Console& console);
// The row that holds the last character of a line typed from typedAt, found
// again however far the screen has scrolled since by its first row's text;
// 0 when that row is no longer on the screen.
std::uint8_t LastRowOfTypedLine(Console& console, ScreenPos typedAt, const Line& shown);

}  // namespace zu
