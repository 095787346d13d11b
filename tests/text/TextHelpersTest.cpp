#include "text/TextHelpers.hpp"

#include <gtest/gtest.h>

namespace zu {
namespace {

TEST(BoundedString, KeepsTheFirstCharactersOfALongerText) {
    BoundedString<5> s("abcdefgh");
    EXPECT_EQ(s.View(), "abcde");
    BoundedString<3> t(s);
    EXPECT_EQ(t.View(), "abc");
    EXPECT_FALSE(t.Append('x'));
    t.Truncate(1);
    EXPECT_EQ(t.View(), "a");
}

TEST(BoundedString, InsertAtDropsTheLastCharacterWhenFull) {
    BoundedString<4> s("abcd");
    s.InsertAt(2, 'X');
    EXPECT_EQ(s.View(), "aXbc");
    s.RemoveAt(1);
    EXPECT_EQ(s.View(), "Xbc");
    s.InsertAt(4, 'Z');
    EXPECT_EQ(s.View(), "XbcZ");
}

struct SplitCase {
    const char* line;
    const char* word;
};

TEST(TextHelpers, SplitCommandWordStopsAtTheEightDelimitersOnly) {
    const SplitCase cases[] = {
        {"DIR", "DIR"},      {"DIR/W", "DIR"},
        {"\\DOS", ""},       {"A:", "A:"},
        {"CD..\\X", "CD.."}, {"ECHO\tHI", "ECHO\tHI"},
        {"A=B,C", "A=B,C"},  {"X*Y", "X"},
        {"X<Y", "X"},        {"X>Y", "X"},
        {"X?Y", "X"},        {"X|Y", "X"},
        {" LEAD", ""},       {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandWord(Line(c.line)).View(), c.word) << "line: " << c.line;
}

TEST(TextHelpers, CaseConversionTouchesOnlyAsciiLetters) {
    Line mixed("aZ09\x82\x90{}");
    EXPECT_EQ(UpperCase(mixed).View(), "AZ09\x82\x90{}");
    EXPECT_EQ(LowerCase(mixed).View(), "az09\x82\x90{}");
}

TEST(TextHelpers, TrimSpacesRemovesOnlySpaces) {
    EXPECT_EQ(TrimSpaces(Line("  a b  ")).View(), "a b");
    EXPECT_EQ(TrimSpaces(Line("\ta\t")).View(), "\ta\t");
    EXPECT_EQ(TrimSpaces(Line("   ")).View(), "");
    EXPECT_EQ(TrimSpaces(Line("")).View(), "");
}

TEST(TextHelpers, IntToText) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "0"}, {255, "255"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}};
    for (auto [value, text] : cases) EXPECT_EQ(IntToText(value).View(), text) << value;
}

TEST(TextHelpers, PieceFollowsTheStartAndLengthRule) {
    Line s("ABCDEF");
    EXPECT_EQ(Piece(s, 2, 3).View(), "BCD");
    EXPECT_EQ(Piece(s, 0, 2).View(), "AB");  // a start below 1 counts as 1
    EXPECT_EQ(Piece(s, -5, 2).View(), "AB");
    EXPECT_EQ(Piece(s, 3, 0).View(), "");
    EXPECT_EQ(Piece(s, 7, 3).View(), "");     // beyond the end
    EXPECT_EQ(Piece(s, 5, 99).View(), "EF");  // cut where the text ends
    EXPECT_EQ(FindText(s, "CD"), 3);
    EXPECT_EQ(FindText(s, "X"), 0);
}

}  // namespace
}  // namespace zu
