// DOS's own line input, INT 21h function 0Ah.
#include <gtest/gtest.h>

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
    return {g.Get(DosGuest::Buffer + 2, count), count, g.memory().Read8(g.At(static_cast<std::uint16_t>(DosGuest::Buffer + 2 + count)))};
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

}  // namespace
}  // namespace zu::test
