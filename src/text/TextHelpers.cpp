#include "text/TextHelpers.hpp"

#include <algorithm>

namespace zu {

bool IsCommandDelimiter(std::uint8_t c) {
    return std::find(CommandDelimiters.begin(), CommandDelimiters.end(), c) != CommandDelimiters.end();
}

Line SplitCommandWord(const Line& line) {
    std::size_t n = 0;
    while (n < line.Length() && !IsCommandDelimiter(line.At(n + 1))) ++n;
    return Line(line.View().substr(0, n));
}

BoundedString<6> IntToText(std::int16_t value) {
    char digits[6];
    int count = 0;
    int v = value;
    bool negative = v < 0;
    if (negative) v = -v;
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    BoundedString<6> out;
    if (negative) out.Append(static_cast<std::uint8_t>('-'));
    while (count > 0) out.Append(static_cast<std::uint8_t>(digits[--count]));
    return out;
}

}  // namespace zu
