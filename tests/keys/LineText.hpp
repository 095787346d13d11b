#pragma once
// Lines in tests as ASCII text with a bar where the cursor is: "foo |bar".
#include <string>
#include <string_view>

#include "editor/LineRules.hpp"

namespace zu::testing {

inline std::u32string Wide(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

inline std::string Narrow(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline CharacterLine LineFrom(std::string_view marked) {
    std::size_t bar = marked.find('|');
    std::string text(marked);
    if (bar == std::string::npos) return {Wide(text), text.size()};
    text.erase(bar, 1);
    return {Wide(text), bar};
}

inline std::string Marked(const CharacterLine& line) {
    std::string text = Narrow(line.text);
    text.insert(std::min(line.cursor, text.size()), "|");
    return text;
}

}  // namespace zu::testing
