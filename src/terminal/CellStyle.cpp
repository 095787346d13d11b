#include "terminal/CellStyle.hpp"

namespace zu::terminal {

namespace {
constexpr std::uint8_t Foreground(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr std::uint8_t Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Blue = 1;  // underline on a monochrome adapter
constexpr std::uint8_t LightGrey = 7;

// The monochrome adapter: underline, intense, reverse (70h) and blank (fg 0).
// A colour screen on a terminal without colours also shows any background
// as reverse.
CellStyle MonochromeStyle(std::uint8_t attribute, bool colourScreen) {
    CellStyle s;
    std::uint8_t fg = Foreground(attribute) & 0x07;
    std::uint8_t bg = Background(attribute);
    s.blink = (attribute & BlinkBit) != 0;
    s.bold = (attribute & IntenseBit) != 0;
    if (bg == LightGrey && fg == Black) {
        s.reverse = true;
    } else if (fg == Black) {
        s.hidden = true;
    } else {
        s.underline = fg == Blue;
        s.reverse = colourScreen && bg != Black;
    }
    return s;
}

CellStyle ColourStyle(std::uint8_t attribute, Palette palette) {
    CellStyle s;
    std::uint8_t fg = Foreground(attribute);
    std::uint8_t bg = Background(attribute);
    s.blink = (attribute & BlinkBit) != 0;
    bool bright = (fg & IntenseBit) != 0;
    if (palette == Palette::Colours16 && bright) {
        s.foreground = static_cast<std::int8_t>(CgaToCurses[fg & 0x07] + 8);
        s.background = CgaToCurses[bg];
        return s;
    }
    s.bold = bright;
    if ((fg & 0x07) == LightGrey && bg == Black) return s;
    s.foreground = CgaToCurses[fg & 0x07];
    s.background = CgaToCurses[bg];
    return s;
}
}  // namespace

CellStyle StyleFor(std::uint8_t attribute, std::uint8_t videoMode, Palette palette) {
    if (videoMode == MonochromeMode) return MonochromeStyle(attribute, false);
    if (palette == Palette::Monochrome) return MonochromeStyle(attribute, true);
    return ColourStyle(attribute, palette);
}

}  // namespace zu::terminal
