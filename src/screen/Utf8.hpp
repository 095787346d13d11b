#pragma once
// UTF-8 for the text read back from the screen model.
#include <string>

namespace zu::screen {

// A character that is no Unicode scalar value (a surrogate, past U+10FFFF) reads as U+FFFD.
constexpr char32_t ValidCharacter(char32_t c) {
    return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c;
}

inline void AppendUtf8(std::string& text, char32_t c) {
    c = ValidCharacter(c);
    auto byte = [&text](char32_t b) { text.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace zu::screen
