#pragma once
// The one way numbers become decimal text, in zu's files and messages and the interpreter's.
#include <cstdint>

#include "text/BoundedString.hpp"

namespace zu {

// Decimal text of an unsigned value, without padding.
BoundedString<10> Decimal(std::uint32_t value);
// The value right-aligned in width columns, padded on the left with spaces.
BoundedString<10> DecimalInColumns(std::uint32_t value, std::size_t width);

}  // namespace zu
