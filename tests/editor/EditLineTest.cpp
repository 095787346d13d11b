/*
 * Runs the line editor on a test machine and checks that the stored text, the edit cursor and the
 * screen agree. Most tests place a line with Begin or BeginWith, send keys through Press or call
 * ReplaceLine, then ask ShowsLine, which works out the cell of a character from the fixture's
 * start row and column. After the screen has scrolled, a test must report it through Scrolled
 * before asking again, or the expected rows are off. Cursor positions count from 1, and length + 1
 * stands past the end.
 */
#include "editor/EditLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.hpp"

namespace zu {
namespace {

using test::EditKey;
using test::EditorFixture;
using test::Text;
using namespace test;  // key names

// The keys are pressed in order on a line that already shows `line`. A cursor of 1 is the first
// character, so 4 on "abc" stands past the end.
struct KeyCase {
    const char* name;
    std::string line;
    int cursor;
    std::vector<EditKey> keys;
    std::string wantLine;
    int wantCursor;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const KeyCase& k) { return os << k.name; }

class EditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditKeys, KeepLineAndScreenInStep) {
    const KeyCase& k = GetParam();
    EditorFixture f;
    f.BeginWith(3, 5, k.line, k.cursor);
    // Checked before the first key, so that a wrong setup is not reported as the work of a key.
    ASSERT_TRUE(f.ShowsLine());
    // The screen is compared after each key and the first mismatch ends the case, since later keys
    // would only build on a broken state. Text and cursor are compared once, at the end.
    for (std::size_t i = 0; i < k.keys.size(); ++i) {
        Press(f.c, f.e, k.keys[i]);
        ASSERT_TRUE(f.ShowsLine()) << "after key " << i + 1;
    }
    EXPECT_EQ(Text(f.e), k.wantLine);
    EXPECT_EQ(f.e.cursor, k.wantCursor);
}

// Case names become test names, so they must be unique and hold only letters, digits and
// underscores. Character 5 of "ab cde fg" is the d: the first Ctrl-T takes "de" and leaves the
// cursor on the space, the second takes that space. On the last character of "ab c" Ctrl-T first
// goes left to 1 and deletes "ab" there. A new line starts in insert mode, so the overwrite cases
// press InsKey first. The wanted "\xFF" and "c" are separate literals because c is a hex digit and
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeys,
    ::testing::Values(KeyCase{"CtrlTInMiddleWordThenItsSpace", "ab cde fg", 5, {CtrlTKey}, "ab c fg", 5},
                      KeyCase{"SecondCtrlTJoinsTheWords", "ab cde fg", 5, {CtrlTKey, CtrlTKey}, "ab cfg", 5},
                      KeyCase{"CtrlTPastEndDeletesLastWord", "ab cd", 6, {CtrlTKey}, "ab ", 4},
                      KeyCase{"CtrlTPastEndOneLetterWord", "ab c", 5, {CtrlTKey}, "ab ", 4},
                      KeyCase{"CtrlTOnLastCharacterGoesWordLeftFirst", "ab c", 4, {CtrlTKey}, " c", 1},
                      KeyCase{"WordLeftFromLastCharacter", "ab c", 4, {WordLeftKey}, "ab c", 1},
                      KeyCase{"CtrlTOnEmptyLine", "", 1, {CtrlTKey}, "", 1},
                      KeyCase{"CtrlTPastEndOfSpacesKeepsThem", "  ", 3, {CtrlTKey}, "  ", 1},
                      KeyCase{"CtrlTOnSpaceDeletesOnlyIt", "ab  cd", 3, {CtrlTKey}, "ab cd", 3},
                      KeyCase{"WordRightStopsOnSwitch", "dir  /w", 1, {WordRightKey}, "dir  /w", 6},
                      KeyCase{"WordRightThenPastEnd", "dir  /w", 1, {WordRightKey, WordRightKey}, "dir  /w", 8},
                      KeyCase{"WordLeftStopsOnSwitchThenStart", "dir  /w", 8, {WordLeftKey, WordLeftKey}, "dir  /w", 1},
                      KeyCase{"WordLeftFromInsideWord", "copy abc", 7, {WordLeftKey}, "copy abc", 6},
                      KeyCase{"HomeAndEnd", "abcdef", 4, {HomeKey, RightKey, EndKey, LeftKey}, "abcdef", 6},
                      KeyCase{"InsertInsideShiftsRest", "abcdef", 3, {Char('X'), Char('Y')}, "abXYcdef", 5},
                      KeyCase{"OverwriteInsideKeepsRest", "abcdef", 3, {InsKey, Char('X'), Char('Y')}, "abXYef", 5},
                      KeyCase{"OverwritePastEndGrows", "ab", 2, {InsKey, Char('X'), Char('Y')}, "aXY", 4},
                      KeyCase{"DelInside", "abcdef", 3, {DelKey, DelKey}, "abef", 3},
                      KeyCase{"BackspaceInside", "abcdef", 4, {BackspaceKey, BackspaceKey}, "adef", 2},
                      KeyCase{"BackspaceAtEnd", "abc", 4, {BackspaceKey}, "ab", 3},
                      KeyCase{"CtrlEndInside", "abcdef", 3, {CtrlEndKey}, "ab", 3},
                      KeyCase{"CtrlYEmpties", "abc def", 4, {CtrlYKey}, "", 1},
                      KeyCase{"ControlCharactersIgnored", "abc", 2, {Char('\t'), Char('\x1b'), Char('\x01')}, "abc", 2},
                      KeyCase{"CharacterFFKeptShownAsSpace",
                              "ab",
                              3,
                              {Char('\xFF'), Char('c')},
                              "ab\xFF"
                              "c",
                              5}),
    CaseName<KeyCase>);

// There is no wanted result here: the line and cursor given are also the ones expected after the
// key.
struct NoOpCase {
    const char* name;
    std::string line;
    int cursor;
    EditKey key;
};

std::ostream& operator<<(std::ostream& os, const NoOpCase& k) { return os << k.name; }

class KeysThatCannotAct : public ::testing::TestWithParam<NoOpCase> {};

TEST_P(KeysThatCannotAct, LeaveLineAndScreenAlone) {
    const NoOpCase& k = GetParam();
    EditorFixture f;
    f.BeginWith(2, 5, k.line, k.cursor);
    // Taken after BeginWith has written the text and walked the cursor back, so only what the key
    // itself does can make a difference. Comparing the screen as well as the line catches a key
    // that leaves the text alone but still writes something.
    std::string screen = f.m.Screen();
    int row = f.m.CursorRow(), column = f.m.CursorColumn();
    Press(f.c, f.e, k.key);
    EXPECT_EQ(Text(f.e), k.line);
    EXPECT_EQ(f.e.cursor, k.cursor);
    EXPECT_EQ(f.m.Screen(), screen);
    EXPECT_EQ(f.m.CursorRow(), row);
    EXPECT_EQ(f.m.CursorColumn(), column);
}

// Cursor 1 is the start, and 4 on "abc" or 6 on "ab cd" is past the end, so these keys have
// nowhere to go or nothing to delete. Tab is pressed inside the line instead, as it has no effect
// at any edge or middle position tested.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysThatCannotAct,
    ::testing::Values(NoOpCase{"BackspaceAtStart", "abc", 1, BackspaceKey}, NoOpCase{"DelPastEnd", "abc", 4, DelKey},
                      NoOpCase{"LeftAtStart", "abc", 1, LeftKey}, NoOpCase{"RightPastEnd", "abc", 4, RightKey},
                      NoOpCase{"WordLeftAtStart", "ab cd", 1, WordLeftKey},
                      NoOpCase{"WordRightPastEnd", "ab cd", 6, WordRightKey},
                      NoOpCase{"CtrlEndPastEnd", "abc", 4, CtrlEndKey}, NoOpCase{"HomeAtStart", "abc", 1, HomeKey},
                      NoOpCase{"EndPastEnd", "abc", 4, EndKey}, NoOpCase{"CtrlTOnEmptyLine", "", 1, CtrlTKey},
                      NoOpCase{"Tab", "abc", 2, Char('\t')}),
    CaseName<NoOpCase>);

// Two limits meet in wantLength. The line takes one character less than maxLength, so 128 gives
// 127, but the text itself holds no more than 128, which is what 255 gives. Both 1 and 0 leave
// room for nothing; 0 must not wrap round to a large limit when one is taken off.
struct LimitCase {
    const char* name;
    std::uint8_t maxLength;
    bool insertMode;
    std::size_t wantLength;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& k) { return os << k.name; }

class LineLimit : public ::testing::TestWithParam<LimitCase> {};

// Types one key more than the line may take; the last one leaves no trace.
TEST_P(LineLimit, DropsTheKeyBeyondIt) {
    const LimitCase& k = GetParam();
    EditorFixture f;
    // From row 1, column 5 even 128 characters end on row 2, so the screen does not scroll and the
    // fixture's start row stays right.
    f.Begin(1, 5, k.maxLength);
    f.e.insertMode = k.insertMode;
    // For a wanted length of 0 this loop does not run, and the key pressed below is the first one.
    for (std::size_t i = 0; i < k.wantLength; ++i) {
        Press(f.c, f.e, Char(static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(f.ShowsLine()) << "after key " << i + 1;
    }
    std::string screen = f.m.Screen();
    // The letters typed so far run from a to z, so a '#' that got through would show up in the
    // screen comparison.
    Press(f.c, f.e, Char('#'));
    EXPECT_EQ(f.e.text.Length(), k.wantLength);
    EXPECT_EQ(f.m.Screen(), screen);
    EXPECT_TRUE(f.ShowsLine());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LineLimit,
    ::testing::Values(LimitCase{"Insert128", 128, true, 127}, LimitCase{"Overwrite128", 128, false, 127},
                      LimitCase{"Insert255", 255, true, 128}, LimitCase{"Overwrite255", 255, false, 128},
                      LimitCase{"InsertMaxLength1", 1, true, 0}, LimitCase{"OverwriteMaxLength0", 0, false, 0},
                      LimitCase{"InsertMaxLength0", 0, true, 0}),
    CaseName<LimitCase>);

// `given` is the length of the line put in place, `wantLength` how much of it remains. A buffer of
// 10 cuts 24 characters to 9, while a line of 4 fits and stays whole.
struct FitCase {
    const char* name;
    std::uint8_t maxLength;
    std::size_t given;
    std::size_t wantLength;
};

std::ostream& operator<<(std::ostream& os, const FitCase& k) { return os << k.name; }

class ReplacedLine : public ::testing::TestWithParam<FitCase> {};

// A history line or macro put on the line of a smaller buffer shows and keeps
// only what the caller will get.
TEST_P(ReplacedLine, FitsTheCallersBuffer) {
    const FitCase& k = GetParam();
    EditorFixture f;
    f.Begin(2, 5, k.maxLength);
    std::string given;
    for (std::size_t i = 0; i < k.given; ++i) given.push_back(static_cast<char>('a' + i % 26));
    ReplaceLine(f.c, f.e, Line(given));
    EXPECT_EQ(Text(f.e), given.substr(0, k.wantLength));
    // The cursor ends up past the last character kept, not past the last one given.
    EXPECT_EQ(f.e.cursor, k.wantLength + 1);
    EXPECT_TRUE(f.ShowsLine());
    // The four spaces are columns 1 to 4, left of the line's start in column 5. With nothing kept
    // the trimmed row is empty, so the spaces must not be expected either.
    std::string row = k.wantLength == 0 ? "" : "    " + given.substr(0, k.wantLength);
    // A line of 127 or 128 characters runs on to row 3, so row 2 alone would not match the whole
    // text; ShowsLine has already checked those cells.
    if (k.wantLength < 70) {
        EXPECT_EQ(f.m.Row(2), row);
    }
}

INSTANTIATE_TEST_SUITE_P(Fits, ReplacedLine,
                         ::testing::Values(FitCase{"Buffer128", 128, 128, 127}, FitCase{"Buffer255", 255, 128, 128},
                                           FitCase{"Buffer10", 10, 24, 9}, FitCase{"ShortLineStaysWhole", 10, 4, 4},
                                           FitCase{"Buffer1", 1, 5, 0}, FitCase{"Buffer0", 0, 5, 0}),
                         CaseName<FitCase>);

// With the default buffer of 128 a line of 127 is full. Replacing a character does not make it
// longer, so the limit that drops a key past the end must not drop this one.
TEST(EditLine, OverwriteInsideFullLineStillReplaces) {
    EditorFixture f;
    f.BeginWith(1, 1, std::string(127, 'a'), 10);
    f.e.insertMode = false;
    Press(f.c, f.e, Char('X'));
    EXPECT_EQ(f.e.text.At(10), 'X');
    EXPECT_EQ(f.e.text.Length(), 127u);
    EXPECT_TRUE(f.ShowsLine());
}

// A buffer that allows more than the text holds: inserting inside a full
// line loses its last character on the line and on the screen alike.
TEST(EditLine, InsertInsideFullTextLosesLastCharacter) {
    EditorFixture f;
    // 127 a's and one z make 128 characters, the most the text holds. The differing last character
    // shows which one is lost: after the insert, position 128 holds the a that stood at 127.
    std::string line(127, 'a');
    line += 'z';
    f.BeginWith(1, 1, line, 5, 255);
    Press(f.c, f.e, Char('X'));
    EXPECT_EQ(f.e.text.Length(), 128u);
    EXPECT_EQ(f.e.text.At(5), 'X');
    EXPECT_EQ(f.e.text.At(128), 'a');
    // The line starts in the first cell, so character 128 lies 127 cells on: 127 / 80 gives the
    // second row, and 127 - 80 = 47 is the index in it, counted from 0.
    EXPECT_EQ(f.m.Row(2, false)[47], 'a');  // character 128's cell
    EXPECT_TRUE(f.ShowsLine());
}

TEST(EditLine, MoveLeftFromColumnOneGoesToLastColumnAbove) {
    // Mode 3 is 80 columns wide and mode 1 is 40, so the step between rows must follow the
    // screen's width and not a fixed number.
    for (std::uint8_t mode : {3, 1}) {
        EditorFixture f(mode);
        int columns = f.m.screen().Columns();
        f.BeginWith(4, columns - 3, "abcdefghij", 11);  // a to d on row 4, e to j on row 5
        ASSERT_TRUE(f.ShowsLine());
        // Seven steps take the cursor from 11 to 4. The sixth reaches e in column 1 of row 5, and
        // the seventh has to cross to d in the last column of row 4. The RightKey afterwards
        // crosses back.
        for (int i = 0; i < 7; ++i) {
            Press(f.c, f.e, LeftKey);
            ASSERT_TRUE(f.ShowsLine()) << "mode " << int(mode) << " after key " << i + 1;
        }
        EXPECT_EQ(f.m.CursorRow(), 4);
        EXPECT_EQ(f.m.CursorColumn(), columns);
        Press(f.c, f.e, RightKey);
        EXPECT_EQ(f.m.CursorRow(), 5);
        EXPECT_EQ(f.m.CursorColumn(), 1);
        EXPECT_TRUE(f.ShowsLine());
    }
}

// The line's beginning has scrolled off the top: no row above row 1 is used.
TEST(EditLine, MoveLeftFromTopLeftCornerStaysThere) {
    EditorFixture f;
    f.Begin(1, 1);
    // Text and cursor are set directly and nothing is written, so character 4 stands at row 1,
    // column 1 as if the first three had scrolled away. ShowsLine would look for the a in that
    // cell, so it is asked only after Ctrl-Y has emptied the line.
    f.e.text = "abcdef";
    f.e.cursor = 4;
    Press(f.c, f.e, LeftKey);
    EXPECT_EQ(f.e.cursor, 3);
    EXPECT_EQ(f.m.CursorRow(), 1);
    EXPECT_EQ(f.m.CursorColumn(), 1);
    Press(f.c, f.e, CtrlYKey);
    EXPECT_EQ(f.m.CursorRow(), 1);
    EXPECT_EQ(f.m.CursorColumn(), 1);
    EXPECT_TRUE(f.ShowsLine());
}

// `scrolledRows` counts only the scrolling caused by the inserted character. Typing the line in
// must not scroll at all, which the check before the key confirms.
struct ScrollCase {
    const char* name;
    std::uint8_t videoMode;
    int startRow;
    int startColumn;
    int length;
    int cursor;
    int scrolledRows;
};

std::ostream& operator<<(std::ostream& os, const ScrollCase& k) { return os << k.name; }

class InsertNearBottom : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(InsertNearBottom, CursorStaysAfterInsertedCharacter) {
    const ScrollCase& k = GetParam();
    EditorFixture f(k.videoMode);
    std::string line;
    for (int i = 0; i < k.length; ++i) line += static_cast<char>('a' + i % 26);
    f.BeginWith(k.startRow, k.startColumn, line, k.cursor);
    ASSERT_TRUE(f.ShowsLine());
    Press(f.c, f.e, Char('#'));
    // Moves the expected start up by the rows scrolled. It must come before ShowsLine, which would
    // otherwise look for the line one row too low.
    f.Scrolled(k.scrolledRows);
    EXPECT_EQ(f.e.cursor, k.cursor + 1);
    EXPECT_TRUE(f.ShowsLine());
}

// The end of the line decides whether the screen scrolls. From row 24, column 75, 85 characters
// end 74 + 84 = 158 cells on, in row 25, column 79; one more fills column 80 of the bottom row and
// scrolls. From row 23 the same line ends one row higher, so filling column 80 only wraps on to
// row 25.
INSTANTIATE_TEST_SUITE_P(Scroll, InsertNearBottom,
                         ::testing::Values(
                             // The line's end reaches the bottom right corner from the bottom row.
                             ScrollCase{"OnBottomRow", 3, 25, 71, 9, 1, 1},
                             // ... from an upper row: the rewrite ends on a row above where it would have.
                             ScrollCase{"OnRowAboveBottom", 3, 24, 75, 85, 2, 1},
                             ScrollCase{"TwoRowsAboveBottom", 1, 23, 35, 85, 2, 1},
                             // The end lands in the last column of the row above the bottom: a wrap, no scroll.
                             ScrollCase{"EndWrapsToBottomRow", 3, 23, 75, 85, 2, 0},
                             ScrollCase{"AtEndOfBottomRow", 3, 25, 70, 10, 11, 1},
                             ScrollCase{"NoScrollMidScreen", 3, 10, 75, 30, 3, 0}),
                         CaseName<ScrollCase>);

// Every cell the line took is blanked, column 80 and the row below included.
TEST(EditLine, CtrlYOnTwoRowLine) {
    EditorFixture f;
    std::string line;
    // From column 10, 71 characters fill row 5 and the other 29 lie on row 6.
    for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
    f.BeginWith(5, 10, line, 40);
    Press(f.c, f.e, CtrlYKey);
    // The rows are read untrimmed, so the comparison covers all 80 cells of each.
    EXPECT_EQ(f.m.Row(5, false), std::string(80, ' '));
    EXPECT_EQ(f.m.Row(6, false), std::string(80, ' '));
    EXPECT_EQ(f.m.CursorRow(), 5);
    EXPECT_EQ(f.m.CursorColumn(), 10);
    EXPECT_TRUE(f.ShowsLine());
}

// The three ways a line gets shorter: emptied, cut from the cursor on, or replaced by a shorter
// one.
enum class Shrink { CtrlY, CtrlEnd, Replace };

struct ShrinkCase {
    const char* name;
    std::uint8_t videoMode;
    int row, column;  // where the line begins
    int length, cursor;
    Shrink action;
    std::string replacement;  // for Replace
    int scrolledTyping;       // rows the screen scrolled as the old line was typed
    int scrolledShrinking;    // ... and as it was replaced
    int untouchedRow;         // a row below the old line that must keep what it showed; 0 for none
};

std::ostream& operator<<(std::ostream& os, const ShrinkCase& k) { return os << k.name; }

class ShrunkenLine : public ::testing::TestWithParam<ShrinkCase> {};

// On a screen full of filler, the old line's cells beyond the new line end up
// blank wherever they lie, and the new line stays where the cursor expects it.
TEST_P(ShrunkenLine, LeavesNothingOfTheOldLine) {
    const ShrinkCase& k = GetParam();
    EditorFixture f(k.videoMode);
    int columns = f.m.screen().Columns();
    // Filler in the whole screen makes a blank cell mean that something blanked it. SetCell counts
    // from 0, unlike the fixture's rows and columns.
    for (int r = 0; r < 25; ++r)
        for (int col = 0; col < columns; ++col)
            f.m.screen().SetCell(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(col), {'x', 7});
    std::string line;
    for (int i = 0; i < k.length; ++i) line += static_cast<char>('a' + i % 26);
    f.BeginWith(k.row, k.column, line, k.cursor);
    f.Scrolled(k.scrolledTyping);
    ASSERT_TRUE(f.ShowsLine());
    // Read after the old line was typed, so any scrolling by then is already in it. With
    // untouchedRow 0, row 1 is read only to have a valid row, and the result is not compared.
    std::string filler = f.m.Row(k.untouchedRow == 0 ? 1 : k.untouchedRow, false);
    switch (k.action) {
    case Shrink::CtrlY: Press(f.c, f.e, CtrlYKey); break;
    case Shrink::CtrlEnd: Press(f.c, f.e, CtrlEndKey); break;
    case Shrink::Replace: ReplaceLine(f.c, f.e, Line(k.replacement)); break;
    }
    f.Scrolled(k.scrolledShrinking);
    EXPECT_TRUE(f.ShowsLine());
    // Goes over the characters the old line had beyond the new one's length. Their cells are
    // worked out from the start row after both scrolls, so they are looked for where they lie now.
    for (int i = static_cast<int>(f.e.text.Length()) + 1; i <= k.length; ++i) {
        auto [row, column] = f.CellOf(i);
        EXPECT_EQ(
            f.m.screen().CellAt(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1)).character,
            ' ')
            << "character " << i << " of the old line at row " << row << " column " << column;
    }
    if (k.untouchedRow != 0) {
        EXPECT_EQ(f.m.Row(k.untouchedRow, false), filler);
    }
}

// The untouched row is the one just below the old line's last. In CtrlYAfterEighty, columns 5 to
// 80 take 76 characters and row 6 the last four, so row 7 must survive. In CtrlEndInsideThreeRows
// the end lies 59 + 126 = 185 cells on, in row 7, which leaves row 8. Cases that touch the bottom
// row have no row below to watch and give 0.
INSTANTIATE_TEST_SUITE_P(
    Shrinks, ShrunkenLine,
    ::testing::Values(
        // Eighty characters after a four-character prompt: the last four on the next row.
        ShrinkCase{"CtrlYAfterEighty", 3, 5, 5, 80, 81, Shrink::CtrlY, "", 0, 0, 7},
        ShrinkCase{"CtrlEndInsideThreeRows", 3, 5, 60, 127, 30, Shrink::CtrlEnd, "", 0, 0, 8},
        ShrinkCase{"RecallShortAfterLong", 3, 5, 5, 104, 105, Shrink::Replace, "ver", 0, 0, 7},
        ShrinkCase{"RecallLongFromTheMiddle", 3, 5, 5, 104, 50, Shrink::Replace, std::string(90, 'R'), 0, 0, 7},
        ShrinkCase{"FortyColumnsThreeRows", 1, 3, 5, 100, 101, Shrink::CtrlY, "", 0, 0, 6},
        // The old line filled the bottom row up to its corner, so it scrolled once more.
        ShrinkCase{"EndedInTheBottomRightCorner", 3, 24, 34, 127, 128, Shrink::CtrlY, "", 1, 0, 0},
        // Forty columns wide the blanks up to column 79 run past the bottom row.
        ShrinkCase{"FortyColumnsOnTheBottomRow", 1, 25, 5, 10, 11, Shrink::Replace, "ab", 0, 1, 0}),
    CaseName<ShrinkCase>);

TEST(EditLine, CtrlEndBlanksRestOfRow) {
    EditorFixture f;
    // The prompt fills columns 1 to 4, so the line starts right after it in column 5. Deleting
    // from character 6 keeps "copy " with its space, which the trimmed row does not show but
    // ShowsLine does check.
    f.m.PutCursor(1, 1);
    WriteText(f.c, "C:\\>");
    f.BeginWith(1, 5, "copy a b", 6);
    Press(f.c, f.e, CtrlEndKey);
    EXPECT_EQ(f.m.Row(1), "C:\\>copy");
    EXPECT_TRUE(f.ShowsLine());
}

TEST(EditLine, CursorShapeFollowsMode) {
    struct Shape {
        std::uint8_t mode;
        machine::CursorShape insert;
        machine::CursorShape overwrite;
    };
    // In overwrite mode the first number of the shape drops to 0 while the second stays, and mode
    // 7 has its own pair. Toggling twice has to bring back both the flag and the insert shape.
    for (Shape s : {Shape{3, {6, 7}, {0, 7}}, Shape{7, {11, 12}, {0, 12}}, Shape{1, {6, 7}, {0, 7}}}) {
        EditorFixture f(s.mode);
        f.Begin(1, 1);
        ShowModeCursor(f.c, f.e);
        EXPECT_EQ(f.m.screen().Shape(), s.insert) << int(s.mode);
        ToggleInsert(f.c, f.e);
        EXPECT_FALSE(f.e.insertMode);
        EXPECT_EQ(f.m.screen().Shape(), s.overwrite) << int(s.mode);
        ToggleInsert(f.c, f.e);
        EXPECT_TRUE(f.e.insertMode);
        EXPECT_EQ(f.m.screen().Shape(), s.insert) << int(s.mode);
    }
}

}  // namespace
}  // namespace zu
