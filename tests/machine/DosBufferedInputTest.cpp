// DOS's own line input, INT 21h function 0Ah.
#include <gtest/gtest.h>

#include <vector>

#include "DosGuest.hpp"

namespace zu::test {
namespace {

struct Line {
    std::string text;
    std::uint8_t count;
    std::uint8_t ending;  // the byte after the text
};

Line BufferedInput(DosGuest& g, std::uint8_t maximum) {
    g.memory().Write8(g.At(DosGuest::Buffer), maximum);
    Registers r = g.Call(0x0A);
    r.dx = DosGuest::Buffer;
    g.Int21(r);
    std::uint8_t count = g.memory().Read8(g.At(DosGuest::Buffer + 1));
    return {g.Get(DosGuest::Buffer + 2, count), count,
            g.memory().Read8(g.At(static_cast<std::uint16_t>(DosGuest::Buffer + 2 + count)))};
}

TEST(DosBufferedInput, EchoesAndBackspaceErases) {
    DosGuest g;
    g.m.Type("dirx\b\b\bir\r");
    Line line = BufferedInput(g, 20);
    EXPECT_EQ(line.text, "dir");
    EXPECT_EQ(line.ending, '\r');
    EXPECT_EQ(g.m.Row(1), "dir");
    // Enter echoes CR alone: the cursor goes back to the start of the same row.
    EXPECT_EQ(g.m.CursorRow(), 1);
    EXPECT_EQ(g.m.CursorColumn(), 1);
}

TEST(DosBufferedInput, BackspaceAtTheStartDoesNothing) {
    DosGuest g;
    g.m.PutCursor(1, 5);
    g.m.Type("\b\bok\r");
    EXPECT_EQ(BufferedInput(g, 20).text, "ok");
    EXPECT_EQ(g.m.Row(1), "    ok");
}

TEST(DosBufferedInput, EscapeDropsTheLineAndStartsAgainBelow) {
    DosGuest g;
    g.m.Type("wrong");
    g.m.Key(27, 1);
    g.m.Type("right\r");
    Line line = BufferedInput(g, 20);
    EXPECT_EQ(line.text, "right");
    EXPECT_EQ(g.m.Row(1), "wrong\\");
    EXPECT_EQ(g.m.Row(2), "right");
}

TEST(DosBufferedInput, AFullBufferBeepsAndKeepsRoomForTheCarriageReturn) {
    DosGuest g;
    g.m.Type("abcdef\r");
    unsigned bells = g.m.screen().Bells();
    Line line = BufferedInput(g, 4);
    EXPECT_EQ(line.text, "abc");
    EXPECT_EQ(line.ending, '\r');
    EXPECT_EQ(g.m.screen().Bells() - bells, 3u);
    EXPECT_EQ(g.m.Row(1), "abc");
}

TEST(DosBufferedInput, ExtendedKeysAreIgnored) {
    DosGuest g;
    g.m.Type("a");
    g.m.Extended(72);
    g.m.Type("b\r");
    EXPECT_EQ(BufferedInput(g, 10).text, "ab");
}

// The keys of a line after "echo abcdef" was entered: what the line holds
// and how its row shows.
struct TemplateCase {
    const char* name;
    std::vector<machine::Key> keys;
    std::string text;
    std::string row;
};

constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F;
constexpr std::uint8_t Ins = 0x52, Del = 0x53, Left = 0x4B, Right = 0x4D;
machine::Key X(std::uint8_t scan) { return {0, scan}; }
machine::Key C(char c) { return {static_cast<std::uint8_t>(c), 0}; }

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class DosTemplateKeys : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(DosTemplateKeys, EditOverTheLineEnteredBefore) {
    const TemplateCase& c = GetParam();
    DosGuest g;
    g.m.Type("echo abcdef\r");
    BufferedInput(g, 40);
    g.m.PutCursor(3, 1);
    for (machine::Key k : c.keys) g.m.Key(k.character, k.scanCode);
    g.m.Type("\r");
    EXPECT_EQ(BufferedInput(g, 40).text, c.text);
    EXPECT_EQ(g.m.Row(3), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DosTemplateKeys,
    ::testing::Values(
        TemplateCase{"F3CopiesTheRest", {X(F3)}, "echo abcdef", "echo abcdef"},
        TemplateCase{"F1AndRightCopyOne", {X(F1), X(Right), X(F1)}, "ech", "ech"},
        TemplateCase{"F1PastTheEndCopiesNothing", {X(F3), X(F1)}, "echo abcdef", "echo abcdef"},
        TemplateCase{"F2CopiesUpToTheCharacter", {X(F2), C('b')}, "echo a", "echo a"},
        TemplateCase{"F2LooksPastTheCurrentCharacter", {X(F2), C('e')}, "echo abcd", "echo abcd"},
        TemplateCase{"F2AfterACopy", {X(F1), X(F2), C('c'), X(F2), C('c')}, "echo ab", "echo ab"},
        TemplateCase{"F2OfAMissingCharacterCopiesNothing", {X(F2), C('z')}, "", ""},
        TemplateCase{"F4SkipsUpToTheCharacter", {X(F4), C('b'), X(F3)}, "bcdef", "bcdef"},
        TemplateCase{"DelSkipsOne", {X(Del), X(Del), X(Del), X(Del), X(Del), X(F3)}, "abcdef", "abcdef"},
        TemplateCase{"TypingReplaces", {C('E'), C('C'), X(F3)}, "ECho abcdef", "ECho abcdef"},
        TemplateCase{"InsInsertsWithoutUsingTheTemplate",
                     {X(F1), X(Ins), C('x'), C('y'), X(F3)},
                     "exycho abcdef",
                     "exycho abcdef"},
        TemplateCase{"LeftErasesAndStepsBack", {X(F3), X(Left), X(Left), C('X'), X(F3)}, "echo abcdXf", "echo abcdXf"},
        TemplateCase{"F6TypesCtrlZ", {C('a'), X(F5 + 1)}, "a\x1A", "a^Z"},
        TemplateCase{"ControlsShowAsCaretAndEraseWhole",
                     {C('a'), C('\x01'), C('\x1A'), X(Left), C('b')},
                     "a\x01"
                     "b",
                     "a^Ab"},
        TemplateCase{"EscStartsAgainBelowFromTheTemplatesStart", {C('x'), C(27), X(F3)}, "echo abcdef", "x\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosBufferedInput, F5MakesTheLineTheTemplateAndStartsAgainBelow) {
    DosGuest g;
    g.m.Type("first\r");
    BufferedInput(g, 40);
    g.m.PutCursor(3, 1);
    g.m.Type("new");
    g.m.Extended(F5);
    g.m.Extended(F3);
    g.m.Type("!\r");
    EXPECT_EQ(BufferedInput(g, 40).text, "new!");
    EXPECT_EQ(g.m.Row(3), "new@");
    EXPECT_EQ(g.m.Row(4), "new!");
}

}  // namespace
}  // namespace zu::test
