#include "meta/WholeNumber.hpp"

namespace zu {

namespace {

constexpr std::int64_t LargestMagnitude = 2147483648;  // of -2^31; +2^31 is checked after the sign
constexpr std::int64_t NoDigits = -1;

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The digits alone, all of them; NoDigits when one is not a digit or the
// value grows past what a signed 32-bit number can hold.
std::int64_t ParseDigits(std::string_view digits, int base) {
    if (digits.empty()) return NoDigits;
    std::int64_t value = 0;
    for (char c : digits) {
        int digit = DigitValue(c, base);
        if (digit < 0) return NoDigits;
        value = value * base + digit;
        if (value > LargestMagnitude) return NoDigits;
    }
    return value;
}

}  // namespace

WholeNumber ParseWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    std::int64_t magnitude = ParseDigits(text, base);
    if (magnitude == NoDigits) return {};
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return {};
    return {true, static_cast<std::int32_t>(value)};
}

}  // namespace zu
