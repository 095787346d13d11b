#pragma once
// The one UTF-8 decoder and encoder: zu's text is code page 437 or UTF-8
// only at the edges, and every edge reads and writes it the same way.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zu {

struct Utf8Character {
    char32_t codePoint;
    std::size_t length;  // bytes of its sequence
};

// The character whose sequence starts text; none when text is empty or the
// sequence is malformed, cut short, overlong, a surrogate or past U+10FFFF.
std::optional<Utf8Character> DecodeUtf8(std::string_view text);

// A byte that goes on a sequence rather than starting one.
constexpr bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Writes c as UTF-8 into bytes (room for 4); returns how many bytes.
std::size_t EncodeUtf8(char32_t c, char* bytes);

inline void AppendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, EncodeUtf8(c, bytes));
}

}  // namespace zu
