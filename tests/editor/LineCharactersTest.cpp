/*
 * Checks the conversion from UTF-8 to a line of elements and back, where a letter and its
 * combining marks form one element. A test uses one Clusters object for both directions, so that
 * elements made while decoding can be turned back into their bytes.
 */
#include "editor/LineCharacters.hpp"

#include <gtest/gtest.h>

namespace zu {
namespace {

// Covers only the block of combining diacritical marks, enough for the acute used here.
bool IsCombining(char32_t c) { return c >= 0x300 && c <= 0x36f; }

TEST(LineCharacters, ALetterWithItsMarksMovesWhole) {
    Clusters clusters;
    std::string text = "e\xcc\x81" "x";  // e, combining acute, x
    CharacterLine line = LineFromUtf8(text, text.size(), IsCombining, clusters);
    ASSERT_EQ(line.text.size(), 2u);
    EXPECT_EQ(line.cursor, 2u);
    ASSERT_TRUE(TransposeCharacters(line));
    EXPECT_EQ(Utf8FromElements(line.text, clusters), "xe\xcc\x81");
    // The same character is the same element on any later line, so a kill from one line yanks into another.
    EXPECT_EQ(ElementsFromUtf8("e\xcc\x81", IsCombining, clusters), line.text.substr(1));
    EXPECT_TRUE(IsWordCharacter(line.text[1]));
}

// Invalid bytes, a private-use character and a mark without a letter must survive too.
TEST(LineCharacters, TextComesBackByteForByte) {
    Clusters clusters;
    for (std::string text : {std::string("plain ascii"), std::string("caf\xc3\xa9 \xe2\x82\xac"),
                             std::string("bad \xff\xc3 bytes"), std::string("\xf3\xb0\x80\x81 private"),
                             std::string("\xcc\x81 a mark first")}) {
        CharacterLine line = LineFromUtf8(text, 0, IsCombining, clusters);
        EXPECT_EQ(Utf8FromElements(line.text, clusters), text) << text;
    }
}

TEST(LineCharacters, TheCursorByteBecomesItsCharacter) {
    Clusters clusters;
    // The literal is split because b would extend the hex escape. Byte 2 lies inside é and moves
    // on to character 2; 99 stops at the end.
    std::string text = "a\xc3\xa9" "b";  // a, é, b
    struct {
        std::size_t byte, character;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {99, 3}};
    for (auto c : cases) {
        CharacterLine line = LineFromUtf8(text, c.byte, IsCombining, clusters);
        EXPECT_EQ(line.cursor, c.character) << "byte " << c.byte;
    }
    CharacterLine line = LineFromUtf8(text, 3, IsCombining, clusters);
    EXPECT_EQ(Utf8Length(std::u32string_view(line.text).substr(0, line.cursor), clusters), 3u);
}

}  // namespace
}  // namespace zu
