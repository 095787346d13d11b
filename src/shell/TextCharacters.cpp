#include "shell/TextCharacters.hpp"

#include <cwchar>

namespace zu::shell {

namespace {

constexpr char32_t Delete = 0x7F;
constexpr char32_t LastC1 = 0x9F;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

CharacterKind KindOf(char32_t c) {
    if (c >= 0x20 && c < Delete) return CharacterKind::Narrow;
    if (c == 0 || c == '\n' || c == '\r') return CharacterKind::Refused;
    if (c < 0x20 || c == Delete) return CharacterKind::Control;
    if (c <= LastC1 || IsSurrogate(c) || c > LastCodePoint) return CharacterKind::Refused;
    // The terminal draws what the C library does not know in one cell.
    switch (wcwidth(static_cast<wchar_t>(c))) {
    case 0: return CharacterKind::Mark;
    case 2: return CharacterKind::Wide;
    default: return CharacterKind::Narrow;
    }
}

std::size_t EncodeUtf8(char32_t c, char* bytes) {
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;  // the smallest code point that needs this length
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return NoCharacter;
    }
    std::size_t begin = at - 1;
    if (begin + length > text.size()) return NoCharacter;
    for (std::size_t i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[begin + i]);
        if (!IsContinuation(b)) return NoCharacter;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > LastCodePoint || IsSurrogate(c)) return NoCharacter;
    at = begin + length;
    return c;
}

}  // namespace zu::shell
