/*
 * Checks how the failure message is looked for on the text screen. Each test writes cells straight
 * into video memory, places the cursor, calls DetectFailure and compares the answer, the reported
 * position and the cursor afterwards. With the plain flag set only the row two above the cursor is
 * read; without it the whole screen is scanned and the lowest match wins. A position packs row and
 * column, both from 1, into one word: 0x0A01 is row 10, column 1.
 */
#include "correction/FailureDetection.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "host/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

// Text straight into video memory, row and column from 1.
void PutText(test::TestMachine& m, int row, int column, std::string_view text) {
    // SetCell counts from 0, hence the two subtractions. Nothing wraps, so the caller keeps the
    // text within its row.
    for (std::size_t i = 0; i < text.size(); ++i)
        m.screen().SetCell(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1 + i),
                           {static_cast<std::uint8_t>(text[i]), 0x07});
}

class FailureDetection : public ::testing::Test {
protected:
    void Put(int row, int column, std::string_view text) { PutText(m, row, column, text); }

    test::TestMachine m;
    // Built from m's platform, so m must stay declared before it.
    PcConsole c{m.platform()};
    ScreenPos found = 0x0909;  // a value no detection here would give
};

TEST_F(FailureDetection, ReadsTheFirst24ColumnsAndPutsTheCursorBack) {
    // The message fills columns 1 to 24 exactly; ", really" starts in column 25 and must be cut
    // off.
    Put(7, 1, "Bad command or file name, really");
    m.PutCursor(12, 33);
    EXPECT_EQ(ReadScreenRow(c, 7), "Bad command or file name");
    EXPECT_EQ(ReadScreenRow(c, 8), std::string(24, ' '));
    EXPECT_EQ(m.CursorRow(), 12);
    EXPECT_EQ(m.CursorColumn(), 33);
}

TEST_F(FailureDetection, OnlyTheExactMessageFromColumnOneCounts) {
    struct Case {
        std::string_view row;
        bool failure;
    };
    constexpr Case cases[] = {
        {"Bad command or file name", true},   {"Bad command or file name and then more text", true},
        {" Bad command or file name", false}, {"BAD COMMAND OR FILE NAME", false},
        {"bad command or file name", false},  {"Bad command or file nam", false},
    };
    for (const Case& k : cases) {
        // A new machine for each case, or the message of an earlier case would still be on the
        // screen.
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        PutText(fresh, 10, 1, k.row);
        fresh.PutCursor(12, 3);
        ScreenPos at = 0;
        EXPECT_EQ(DetectFailure(console, false, at), k.failure) << k.row;
        EXPECT_EQ(at, k.failure ? 0x0A01 : 0) << k.row;
    }
}

TEST_F(FailureDetection, PlainPromptLooksOnlyTwoRowsAboveTheCursor) {
    Put(10, 1, FailureMessage);
    // These cursors make it look at rows 9, 11, 18 and 23, all empty; only cursor row 12 leads to
    // row 10.
    for (int cursorRow : {11, 13, 20, 25}) {
        m.PutCursor(cursorRow, 3);
        EXPECT_FALSE(DetectFailure(c, true, found)) << cursorRow;
    }
    EXPECT_EQ(found, 0x0909);
    m.PutCursor(12, 3);
    EXPECT_TRUE(DetectFailure(c, true, found));
    EXPECT_EQ(found, 0x0A01);
}

TEST_F(FailureDetection, ScanFindsTheLowestRowWithTheMessage) {
    for (int row : {1, 6, 19}) Put(row, 1, FailureMessage);
    m.PutCursor(4, 9);
    EXPECT_TRUE(DetectFailure(c, false, found));
    EXPECT_EQ(found, 0x1301);
    Put(25, 1, FailureMessage);
    EXPECT_TRUE(DetectFailure(c, false, found));
    EXPECT_EQ(found, 0x1901);
}

TEST_F(FailureDetection, ScanReachesRowOne) {
    Put(1, 1, FailureMessage);
    m.PutCursor(25, 1);
    EXPECT_TRUE(DetectFailure(c, false, found));
    EXPECT_EQ(found, 0x0101);
}

TEST_F(FailureDetection, NothingFoundKeepsErrorPositionAndCursor) {
    // Row 5 is just where a plain prompt on row 7 looks, but the text starts in column 2.
    Put(5, 2, FailureMessage);
    for (bool plain : {true, false}) {
        m.PutCursor(7, 14);
        EXPECT_FALSE(DetectFailure(c, plain, found));
        EXPECT_EQ(found, 0x0909);
        EXPECT_EQ(m.CursorRow(), 7);
        EXPECT_EQ(m.CursorColumn(), 14);
    }
}

TEST_F(FailureDetection, CursorStaysWhereItWasWhenFound) {
    Put(15, 1, FailureMessage);
    m.PutCursor(17, 8);
    EXPECT_TRUE(DetectFailure(c, true, found));
    EXPECT_EQ(m.CursorRow(), 17);
    EXPECT_EQ(m.CursorColumn(), 8);
    EXPECT_TRUE(DetectFailure(c, false, found));
    EXPECT_EQ(m.CursorRow(), 17);
    EXPECT_EQ(m.CursorColumn(), 8);
}

// A plain prompt on row 1 or 2 has no row two above it to hold the message.
TEST_F(FailureDetection, PlainPromptOnTheTopTwoRowsReportsNoFailure) {
    // Rows 24 and 25 would be hit if the subtraction wrapped round to the bottom, rows 1 and 2 if
    // it stopped at the top.
    for (int row : {1, 2, 24, 25}) Put(row, 1, FailureMessage);
    for (int cursorRow : {1, 2}) {
        m.PutCursor(cursorRow, 5);
        EXPECT_FALSE(DetectFailure(c, true, found)) << cursorRow;
        EXPECT_EQ(m.CursorRow(), cursorRow);
    }
    EXPECT_EQ(found, 0x0909);
    m.PutCursor(3, 5);
    EXPECT_TRUE(DetectFailure(c, true, found));
    EXPECT_EQ(found, 0x0101);
}

}  // namespace
}  // namespace zu
