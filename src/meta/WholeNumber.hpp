#pragma once
// The whole numbers that MACRO and EPSILON take: leading spaces, an optional
// sign, then decimal digits or "$" and hexadecimal digits, and nothing after.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zu {

// Empty when the text is no such number or leaves the signed 32-bit range.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace zu
