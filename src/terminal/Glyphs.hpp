#pragma once
// What a screen byte looks like in the terminal: its code page 437 glyph, or
// under a locale that cannot show it, the nearest ASCII character.
#include <array>
#include <cstdint>
#include <string_view>

namespace zu::terminal {

namespace detail {
// Sixteen bytes a line, 0x00 at the top: box drawing to + - | =, shades and
// blocks to #, accented letters to their base letter, symbols to a look-alike.
inline constexpr std::string_view AsciiFallbackText =
    " oo*****#o#mf!!*"
    "><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(AsciiFallbackText.size() == 256);

constexpr std::array<char, 256> BuildAsciiFallback() {
    std::array<char, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = AsciiFallbackText[i];
    return table;
}
}  // namespace detail

inline constexpr std::array<char, 256> AsciiFallback = detail::BuildAsciiFallback();

// The character to draw for a screen byte; 0x00 shows as a space.
class Glyphs {
public:
    // unicode: the locale's character set holds the code page 437 glyphs.
    explicit Glyphs(bool unicode);
    wchar_t For(std::uint8_t byte) const { return table_[byte]; }

private:
    std::array<wchar_t, 256> table_{};
};

// Whether the locale in force (LC_CTYPE) encodes characters as UTF-8.
bool LocaleIsUtf8();

}  // namespace zu::terminal
