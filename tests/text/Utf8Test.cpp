#include "text/Utf8.hpp"

#include <gtest/gtest.h>

namespace zu {
namespace {

TEST(Utf8Test, DecodesOneCharacterOfEachLength) {
    struct Case {
        std::string_view text;
        char32_t codePoint;
        std::size_t length;
    };
    for (const Case& c : {Case{"Az", U'A', 1}, Case{"\xC3\xA9x", U'\u00E9', 2}, Case{"\xE2\x94\x80", U'\u2500', 3},
                          Case{"\xF0\x9F\x98\x80", U'\U0001F600', 4}, Case{"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4}}) {
        auto decoded = DecodeUtf8(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(decoded->codePoint, c.codePoint) << c.text;
        EXPECT_EQ(decoded->length, c.length) << c.text;
    }
}

TEST(Utf8Test, RefusesMalformedSequences) {
    for (std::string_view text : {"", "\x80", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF"})
        EXPECT_FALSE(DecodeUtf8(text)) << testing::PrintToString(text);
}

TEST(Utf8Test, EncodingDecodesBack) {
    for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        AppendUtf8(text, c);
        auto decoded = DecodeUtf8(text);
        ASSERT_TRUE(decoded) << static_cast<unsigned>(c);
        EXPECT_EQ(decoded->codePoint, c);
        EXPECT_EQ(decoded->length, text.size());
    }
}

}  // namespace
}  // namespace zu
