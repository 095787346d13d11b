/*
 * The console functions run here against an emulated PC: keys are queued on the machine, and the
 * screen and cursor are read back from it. A cursor position is one word with the row in the high
 * byte and the column in the low byte, both counted from one, while the machine's screen object
 * counts from zero. Each test builds its own machine, so no cursor, key or pending scan code
 * carries over.
 */
#include "editor/Console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

TEST(Console, WritesThroughTeletypeAndReadsCursorFromOne) {
    test::TestMachine m;
    PcConsole c(m.platform());
    EXPECT_EQ(GetCursor(c), 0x0101);
    WriteText(c, "ab\xFF");
    EXPECT_EQ(m.Row(1, false).substr(0, 4), "ab  ");
    // Three characters were written, so the cursor stands in column 4: the 0xFF takes a cell
    // although it shows as a blank.
    EXPECT_EQ(GetCursor(c), 0x0104);
    SetCursor(c, 0x0101);
    EXPECT_EQ(m.CursorRow(), 1);
    EXPECT_EQ(m.CursorColumn(), 1);
}

TEST(Console, ReadKeySplitsExtendedKeys) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.Extended(72);
    m.Key('a', 30);
    // An extended key takes two reads: 0 first, then the scan code, which is kept in
    // PendingScanCode and comes before any queued key. Zero there means that nothing is pending.
    EXPECT_EQ(ReadKey(c), 0);
    EXPECT_EQ(ReadKey(c), 72);
    EXPECT_EQ(ReadKey(c), 'a');
    EXPECT_EQ(c.PendingScanCode, 0);
}

TEST(Console, TextKeepsFFWhileScreenShowsSpace) {
    test::TestMachine m;
    PcConsole c(m.platform());
    // The literal is split because a hex escape runs on over hex digits, and would take in the b.
    Line text(
        "a\xFF"
        "b");
    WriteText(c, text);
    EXPECT_EQ(m.Row(1), "a b");
    EXPECT_EQ(text.At(2), 0xFF);
}

TEST(Console, WriteRunOfNothingWritesNothing) {
    test::TestMachine m;
    PcConsole c(m.platform());
    // Positions in a line count from one: start 2 with length 2 gives "bc".
    WriteRun(c, Line("abc"), 2, 0);
    EXPECT_EQ(m.Row(1), "");
    EXPECT_EQ(GetCursor(c), 0x0101);
    WriteRun(c, Line("abc"), 2, 2);
    EXPECT_EQ(m.Row(1), "bc");
}

struct ClearCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::uint8_t videoMode;
    int row, column;
    int blankedRow1, blankedRow2;  // cells of the start row and of the row below that end up blank
};

class ClearToRowEndCases : public ::testing::TestWithParam<ClearCase> {};

// Fills the screen, clears, and counts the blanked cells of both rows.
TEST_P(ClearToRowEndCases, BlanksUpToColumn79AndReturns) {
    const ClearCase& k = GetParam();
    test::TestMachine m(k.videoMode);
    PcConsole c(m.platform());
    int columns = m.screen().Columns();
    for (int r = 0; r < 25; ++r)
        for (int col = 0; col < columns; ++col)
            m.screen().SetCell(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(col), {'x', 7});
    m.PutCursor(k.row, k.column);
    ClearToRowEnd(c);
    auto blanks = [&](int row) {
        std::string s = m.Row(row, false);
        return static_cast<int>(std::count(s.begin(), s.end(), ' '));
    };
    EXPECT_EQ(blanks(k.row), k.blankedRow1);
    EXPECT_EQ(blanks(k.row + 1), k.blankedRow2);
    EXPECT_EQ(m.CursorRow(), k.row);
    EXPECT_EQ(m.CursorColumn(), k.column);
}

// In these cases the number of blanks is 80 minus the column, whatever the screen's width: 79 from
// column 1, 1 from column 79 and none from column 80.
INSTANTIATE_TEST_SUITE_P(Cases, ClearToRowEndCases,
                         ::testing::Values(ClearCase{"Column1", 3, 2, 1, 79, 0}, ClearCase{"Column80", 3, 2, 80, 0, 0},
                                           ClearCase{"Column79", 3, 2, 79, 1, 0},
                                           // 79 spaces from column 1 of a 40-column row run on to the next
                                           ClearCase{"FortyColumns", 1, 2, 1, 40, 39}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Console, CursorPositionsCountFromOne) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.PutCursor(25, 80);
    // Row 25 is 0x19 and column 80 is 0x50.
    EXPECT_EQ(GetCursor(c), 0x1950);
    SetCursor(c, 0x0101);
    EXPECT_EQ(m.screen().CursorRow(), 0);
    EXPECT_EQ(m.screen().CursorColumn(), 0);
}

TEST(Console, CursorShapesPerVideoMode) {
    for (std::uint8_t mode : {3, 7}) {
        test::TestMachine m(mode);
        PcConsole c(m.platform());
        bool mono = mode == 7;
        LineCursor(c);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(m.screen().Shape(), (mono ? machine::CursorShape{11, 12} : machine::CursorShape{6, 7}));
        BlockCursor(c);
        EXPECT_EQ(m.screen().Shape(), (mono ? machine::CursorShape{0, 12} : machine::CursorShape{0, 7}));
        HideCursor(c);
        EXPECT_EQ(m.screen().Shape(), (machine::CursorShape{0x20, 0}));
        EXPECT_EQ(m.screen().Look(), machine::CursorLook::Hidden);
    }
}

TEST(Console, KeyWithNoCharacterAndNoScanCodeIsOneZero) {
    test::TestMachine m;
    PcConsole c(m.platform());
    m.Key(0, 0);
    m.Key('b', 48);
    EXPECT_EQ(ReadKey(c), 0);
    // As the scan code is 0 too, nothing is left pending, and the next read goes on to the b
    // instead of giving a second zero.
    EXPECT_EQ(c.PendingScanCode, 0);
    EXPECT_EQ(ReadKey(c), 'b');
}

}  // namespace
}  // namespace zu
