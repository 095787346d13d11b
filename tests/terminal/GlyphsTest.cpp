// Screen bytes as glyphs: code page 437 checked against Python's codec, and
// the ASCII stand-ins for locales that cannot show it.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "machine/Cp437.hpp"
#include "terminal/Glyphs.hpp"

namespace zu::test {
namespace {

using terminal::AsciiFallback;
using terminal::Glyphs;

// The code points Python's cp437 codec gives bytes 0x80 to 0xFF, one per line.
std::string PythonCp437() {
    FILE* p = popen(
        "python3 -c \"import sys; [print(ord(bytes([b]).decode('cp437'))) for b in range(128, 256)]\" 2>/dev/null",
        "r");
    if (p == nullptr) return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    return pclose(p) == 0 ? out : std::string();
}

TEST(Cp437, UpperHalfMatchesPythonsCodec) {
    std::string expected = PythonCp437();
    if (expected.empty()) GTEST_SKIP() << "python3 is not available";
    std::string ours;
    for (int b = 0x80; b <= 0xFF; ++b)
        ours += std::to_string(machine::Cp437ToUnicode[static_cast<std::size_t>(b)]) + "\n";
    EXPECT_EQ(ours, expected);
}

TEST(Glyphs, UnicodeLocaleShowsCodePage437) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    Glyphs glyphs(true);
    EXPECT_EQ(glyphs.For(0x00), L' ');
    EXPECT_EQ(glyphs.For('A'), L'A');
    EXPECT_EQ(glyphs.For(0x01), L'\u263A');
    EXPECT_EQ(glyphs.For(0xC9), L'\u2554');
    EXPECT_EQ(glyphs.For(0x82), L'\u00E9');
    std::setlocale(LC_ALL, "C");
}

TEST(Glyphs, OtherLocalesFallBackToNearestAscii) {
    struct Case {
        std::uint8_t byte;
        char shown;
    };
    const Case cases[] = {
        {0x00, ' '}, {'a', 'a'},  {'~', '~'},  {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'}, {0xA4, 'n'}, {0xB3, '|'},
        {0xBA, '|'}, {0xC4, '-'}, {0xC9, '+'}, {0xDA, '+'}, {0xD9, '+'}, {0xC5, '+'}, {0xCD, '='}, {0xDB, '#'},
        {0xB0, '#'}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'}, {0x19, 'v'}, {0xF8, 'o'}, {0xFF, ' '}, {0xE1, 'B'},
    };
    Glyphs glyphs(false);
    for (const Case& c : cases) EXPECT_EQ(glyphs.For(c.byte), static_cast<wchar_t>(c.shown)) << "byte " << int(c.byte);
    for (int b = 0; b < 256; ++b) {
        auto shown = static_cast<unsigned char>(AsciiFallback[static_cast<std::size_t>(b)]);
        EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << "byte " << b << " must become printable ASCII";
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(shown, b) << "ASCII stays itself";
        }
    }
}

}  // namespace
}  // namespace zu::test
