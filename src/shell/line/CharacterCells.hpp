#pragma once
// UTF-8 and the cells a character takes on the user's terminal.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zu::shell {

inline constexpr char32_t NoCharacter = 0xFFFFFFFF;

// A C0 control or DEL.
inline constexpr bool IsControlByte(char b) { return static_cast<unsigned char>(b) < 0x20 || b == 0x7F; }

// What a code point is on the line.
enum class CharacterKind : std::uint8_t {
    Refused,  // never on a line: NUL, CR, LF, C1 controls, surrogates, beyond U+10FFFF
    Mark,     // zero width: joins the character before it
    Narrow,   // one cell
    Wide,     // two cells
    Control,  // other C0 controls and DEL, shown as ^X in two cells
};

CharacterKind KindOf(char32_t c);

// The code point starting at text[at], moving at past it; a malformed or
// cut sequence gives NoCharacter and moves at past one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);

}  // namespace zu::shell
