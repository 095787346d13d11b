#include "shell/line/CharacterCells.hpp"

#include <cwchar>

#include "text/Utf8.hpp"

namespace zu::shell {

namespace {

constexpr char32_t Delete = 0x7F;
constexpr char32_t LastC1 = 0x9F;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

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

char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    auto decoded = zu::DecodeUtf8(text.substr(at));
    at += decoded ? decoded->length : 1;
    return decoded ? decoded->codePoint : NoCharacter;
}

}  // namespace zu::shell
