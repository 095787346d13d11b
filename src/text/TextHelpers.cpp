#include "text/TextHelpers.hpp"

#include <algorithm>

#include "text/Decimal.hpp"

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
    int v = value;
    BoundedString<6> out;
    if (v < 0) out.Append(static_cast<std::uint8_t>('-'));
    out.Append(Decimal(static_cast<std::uint32_t>(v < 0 ? -v : v)).View());
    return out;
}

}  // namespace zu
