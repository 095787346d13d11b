#pragma once
// The whole numbers that MACRO and EPSILON take: leading spaces, an optional
// sign, then decimal digits or "$" and hexadecimal digits, and nothing after.
#include <cstdint>
#include <string_view>

namespace zu {

// Both fields are always set, so that a range test may read value first.
struct WholeNumber {
    bool valid = false;
    std::int32_t value = 0;  // 0 when not valid

    bool Within(std::int32_t lowest, std::int32_t highest) const {
        return valid && value >= lowest && value <= highest;
    }
};

// Not valid when the text is no such number or leaves the signed 32-bit range.
WholeNumber ParseWholeNumber(std::string_view text);

}  // namespace zu
