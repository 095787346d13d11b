#include "text/Decimal.hpp"

namespace zu {

BoundedString<10> Decimal(std::uint32_t value) {
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    BoundedString<10> text;
    while (count > 0) text.Append(static_cast<std::uint8_t>(digits[--count]));
    return text;
}

BoundedString<10> DecimalInColumns(std::uint32_t value, std::size_t width) {
    BoundedString<10> digits = Decimal(value);
    BoundedString<10> text;
    for (std::size_t n = digits.Length(); n < width; ++n) text.Append(static_cast<std::uint8_t>(' '));
    text.Append(digits);
    return text;
}

}  // namespace zu
