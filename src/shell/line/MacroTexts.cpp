/*
 * Maps macro numbers, counted from 1, to array slots; outside the range, reads give an empty text
 * and writes are ignored.
 */
#include "shell/line/MacroTexts.hpp"

#include <cstddef>

namespace zu::shell {

std::string_view MacroTexts::Macro(int n) const {
    if (n < 1 || n > Count) return {};
    return texts[static_cast<std::size_t>(n - 1)];
}

void MacroTexts::Set(int n, std::string_view text) {
    if (n >= 1 && n <= Count) texts[static_cast<std::size_t>(n - 1)] = text;
}

}  // namespace zu::shell
