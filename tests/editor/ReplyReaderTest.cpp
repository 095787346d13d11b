#include "editor/ReplyReader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.hpp"
#include "resident/PcConsole.hpp"

namespace zu {
namespace {

struct ReplyCase {
    const char* name;
    std::vector<machine::Key> keys;  // Enter is added
    std::string wantReply;
    std::string wantRow;  // the question's row, trimmed
};

std::ostream& operator<<(std::ostream& os, const ReplyCase& k) { return os << k.name; }

machine::Key K(std::uint8_t character, std::uint8_t scan = 0) { return {character, scan}; }
std::vector<machine::Key> Typed(std::string_view text) {
    std::vector<machine::Key> keys;
    for (char ch : text) keys.push_back(K(static_cast<std::uint8_t>(ch)));
    return keys;
}
std::vector<machine::Key> operator+(std::vector<machine::Key> a, const std::vector<machine::Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const machine::Key Backspace{8, 14}, CtrlX{24, 45}, Enter{13, 28};

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, EchoAndErase) {
    const ReplyCase& k = GetParam();
    test::TestMachine m;
    PcConsole c(m.platform());
    m.PutCursor(4, 1);
    WriteText(c, "Word? ");
    for (machine::Key key : k.keys) m.face().Add(key);
    m.face().Add(Enter);
    Message reply("left over");
    EXPECT_EQ(ReadReply(c, reply), ReplyEnd::Enter);
    EXPECT_EQ(std::string(reply.View()), k.wantReply);
    EXPECT_EQ(m.Row(4), k.wantRow);
    EXPECT_EQ(m.CursorRow(), 5);  // "\n\r" after the reply
    EXPECT_EQ(m.CursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replies,
    ::testing::Values(
        ReplyCase{"EnterAtOnce", {}, "", "Word?"},
        ReplyCase{"BackspaceOnEmptyReply", {Backspace, Backspace}, "", "Word?"},
        ReplyCase{"BackspaceThenMore", Typed("abc") + std::vector{Backspace} + Typed("d"), "abd", "Word? abd"},
        ReplyCase{"CtrlXErasesAll", Typed("abcd") + std::vector{CtrlX}, "", "Word?"},
        ReplyCase{"CtrlXThenNew", Typed("abcd") + std::vector{CtrlX} + Typed("x"), "x", "Word? x"},
        ReplyCase{"ControlCharactersIgnored", {K(9, 15), K(1, 30), K(0x1F), K('a')}, "a", "Word? a"},
        ReplyCase{"UpArrowIsCapitalH", {K(0, 72), K(0, 75), K(0, 59)}, "HK;", "Word? HK;"},
        ReplyCase{"LowScanCodeIgnored", {K(0, 16), K('q')}, "q", "Word? q"},
        ReplyCase{"FFShownAsSpace", {K(0xFF), K('z')}, "\xFFz", "Word?  z"}),
    test::CaseName<ReplyCase>);

// Esc ends the reply at once, as Enter would end its row; the keys after it are not read.
TEST(ReplyReader, EscEndsTheReplyAndSaysSo) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.PutCursor(4, 1);
    WriteText(c, "Word? ");
    m.Type("ab\x1B");
    m.face().Add(Enter);
    Message reply;
    EXPECT_EQ(ReadReply(c, reply), ReplyEnd::Escape);
    EXPECT_EQ(std::string(reply.View()), "ab");
    EXPECT_EQ(m.CursorRow(), 5);
    EXPECT_EQ(m.CursorColumn(), 1);
    EXPECT_EQ(m.face().pending.size(), 1u);
}

TEST(ReplyReader, KeepsAtMost255Characters) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.Type(std::string(255, 'a') + "b");
    m.face().Add(Backspace);
    m.face().Add(Enter);
    Message reply;
    ReadReply(c, reply);
    EXPECT_EQ(std::string(reply.View()), std::string(254, 'a'));
    // 256 cells from the top left: rows 1 to 3 full, then 16 on row 4; the b's cell is blanked.
    EXPECT_EQ(m.Row(4), std::string(15, 'a'));
}

// Stops reading when the keys run out, so the cursor can be seen before Enter.
void ReadUntilKeysRunOut(Console& c, Message& reply) { EXPECT_THROW(ReadReply(c, reply), machine::RunEnded); }

// A reply that ran on to the next row: erasing in column 1 goes back to the
// last column of the row above.
TEST(ReplyReader, EraseAcrossRowStart) {
    for (std::uint8_t mode : {3, 1}) {
        test::TestMachine m(mode);
        PcConsole c(m.platform());
        int columns = m.screen().Columns();
        m.PutCursor(3, columns - 2);
        m.Type("abcd");  // a b c to the row's end, d in column 1 below
        m.face().Add(Backspace);
        m.face().Add(Backspace);
        Message reply;
        ReadUntilKeysRunOut(c, reply);
        EXPECT_EQ(std::string(reply.View()), "ab");
        EXPECT_EQ(m.CursorRow(), 3);
        EXPECT_EQ(m.CursorColumn(), columns);
        EXPECT_EQ(m.Row(3), std::string(static_cast<std::size_t>(columns - 3), ' ') + "ab");
        EXPECT_EQ(m.Row(4), "");
    }
}

TEST(ReplyReader, CtrlXWalksBackOverRows) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.PutCursor(3, 78);
    m.Type("abcdef");
    m.face().Add(CtrlX);
    Message reply;
    ReadUntilKeysRunOut(c, reply);
    EXPECT_TRUE(reply.Empty());
    EXPECT_EQ(m.CursorRow(), 3);
    EXPECT_EQ(m.CursorColumn(), 78);
    EXPECT_EQ(m.Row(3), "");
    EXPECT_EQ(m.Row(4), "");
}

}  // namespace
}  // namespace zu
