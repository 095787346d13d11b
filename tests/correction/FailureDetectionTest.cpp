/*
 * Sets up screens by writing straight into video memory, then checks what the detection code reads
 * from them: the interpreter's failure message, the last row of a typed line, and the questions of
 * DATE and TIME. Detection works on the screen alone, so each test places text and cursor first
 * and only then calls the function. Positions come back as one number, with the row in the high
 * byte and the column in the low byte. Several tests also compare the cursor before and after a
 * call, because reading the screen must not leave it moved.
 */
#include "correction/FailureDetection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

// Text straight into video memory, row and column from 1.
void PutText(test::TestMachine& m, int row, int column, std::string_view text) {
    // Cells count from 0, so 1 comes off row and column. This loop does no wrapping: a text that
    // passes the right edge has to be split by the caller, as the scrolling test does.
    for (std::size_t i = 0; i < text.size(); ++i)
        m.screen().SetCell(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1 + i),
                           {static_cast<std::uint8_t>(text[i]), 0x07});
}

class FailureDetection : public ::testing::Test {
protected:
    void Put(int row, int column, std::string_view text) { PutText(m, row, column, text); }

    test::TestMachine m;
    PcConsole c{m.platform()};
    ScreenPos found = 0x0909;  // a value no detection here would give
};

TEST_F(FailureDetection, ReadsTheFirst24ColumnsAndPutsTheCursorBack) {
    Put(7, 1, "Bad command or file name, really");
    m.PutCursor(12, 33);
    EXPECT_EQ(ReadScreenRow(c, 7), "Bad command or file name");
    // A row with nothing on it reads as 24 blanks, not as an empty string.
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
    // A new machine for each case keeps the message of an earlier row from being found in a later
    // one.
    for (const Case& k : cases) {
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        PutText(fresh, 10, 1, k.row);
        fresh.PutCursor(12, 3);
        ScreenPos at = 0;
        EXPECT_EQ(DetectFailure(console, false, at), k.failure) << k.row;
        // 0x0A01 is row 10, column 1. On a miss the position keeps the 0 it was given.
        EXPECT_EQ(at, k.failure ? 0x0A01 : 0) << k.row;
    }
}

TEST_F(FailureDetection, PlainPromptLooksOnlyTwoRowsAboveTheCursor) {
    Put(10, 1, FailureMessage);
    // These cursors point the check at rows 9, 11, 18 and 23, so a message on row 10 must go
    // unseen; only cursor row 12 gives 12 - 2 = 10.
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
    // The cursor stands above row 19, yet that row wins: the scan is not bounded by the cursor.
    // 0x13 is row 19, and 0x19 below is row 25.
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
    // Row 5 is two above cursor row 7, so the plain check and the scan both look at this row and
    // must refuse it for its column alone.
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
    // Rows 24 and 25 are where cursor row minus two would land if it wrapped round the screen: 1 -
    // 2 to row 24, 2 - 2 to row 25.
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

// The line is found again by its first row however far it scrolled; the
// row returned is the one with its last character.
TEST_F(FailureDetection, FindsTheLastRowOfATypedLineAfterScrolling) {
    // 100 characters: 76 fit in columns 5 to 80 and 24 go on to the next row, so the last row is
    // the first plus one.
    const std::string longLine = "echo " + std::string(95, 'x');  // from column 5 of one row to the next
    struct Case {
        int typedRow;
        int nowRow;  // where its first row stands now; 0: scrolled away
        std::string line;
        int lastRow;
    };
    const Case cases[] = {
        {10, 10, "dir", 10}, {24, 20, "dir", 20}, {10, 10, longLine, 11},
        {24, 3, longLine, 4}, {5, 0, "dir", 0},
    };
    for (const Case& k : cases) {
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        // It starts with "dir" in the same column, so a match must also look at what follows the
        // line. In the case that scrolled away the answer has to be 0, not 2.
        PutText(fresh, 2, 5, "dirt");  // a stale row above that only looks alike
        if (k.nowRow != 0) {
            PutText(fresh, k.nowRow, 1, "C:\\>" + k.line.substr(0, 76));
            if (k.line.size() > 76) PutText(fresh, k.nowRow + 1, 1, k.line.substr(76));
        }
        fresh.PutCursor(25, 5);
        Line shown(k.line);
        EXPECT_EQ(LastRowOfTypedLine(console, MakeScreenPos(static_cast<std::uint8_t>(k.typedRow), 5), shown),
                  k.lastRow)
            << k.typedRow << " " << k.line;
        EXPECT_EQ(fresh.CursorRow(), 25);
        EXPECT_EQ(fresh.CursorColumn(), 5);
    }
}

TEST_F(FailureDetection, KnowsTheQuestionsOfDateAndTime) {
    const struct {
        std::string_view row;
        bool asked;
    } cases[] = {
        {"Enter new date (mm-dd-yy): ", true}, {"Enter new time: ", true}, {"C:\\>", false},
        {"Enter new time:", false},             {"", false},
    };
    for (const auto& k : cases) {
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        PutText(fresh, 7, 1, k.row);
        // The cursor goes right behind the text, blank included: "Enter new time: " has 16
        // characters, so column 17. Without the closing blank it is no question.
        fresh.PutCursor(7, static_cast<int>(k.row.size()) + 1);
        EXPECT_EQ(AtInterpreterQuestion(console), k.asked) << k.row;
        EXPECT_EQ(fresh.CursorColumn(), static_cast<int>(k.row.size()) + 1);
    }
}

}  // namespace
}  // namespace zu
