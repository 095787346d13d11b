#pragma once
// UTF-8 for the text read back from the screen model.
#include <string>

#include "text/Utf8.hpp"

namespace zu::screen {

// A character that is no Unicode scalar value (a surrogate, past U+10FFFF) reads as U+FFFD.
constexpr char32_t ValidCharacter(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c; }

inline void AppendUtf8(std::string& text, char32_t c) { zu::AppendUtf8(text, ValidCharacter(c)); }

}  // namespace zu::screen
