/*
 * Drives the line editor key by key in front of two emulated terminals and compares what they show
 * with the line it holds. Bytes to be drawn are taken from the editor and fed to both, then a
 * check works out the expected layout separately and compares prompt, text, cursor and start row.
 * Many tests therefore state only text and cursor and leave the drawing to that check. Where the
 * screen is meant to differ from the line, as after a hand-over, bytes are fed by hand. A replaced
 * operator new counts allocations for the test of a key's cost.
 */
#include "shell/line/LineEditor.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "shell/line/LineScreen.hpp"
#include "shell/line/ShellHistory.hpp"
#include "shell/line/CharacterCells.hpp"

// Every allocation of this test program is counted, so that a test can see
// that keys allocate nothing.
namespace {
// Only grows; a test compares two readings of it.
std::size_t allocations = 0;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the global operator for the whole program, so allocations by strings and vectors count
// too, and operator new[] ends up here by default. malloc(0) may return null, which would be taken
// for a failure, hence at least one byte is asked for.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace zu::shell {
namespace {

using Command = EditCommand;
using Outcome = LineEditor::Outcome;
using test::LinePlace;
using test::LineScreen;

// The editor in front of an emulated terminal, with the prompt drawn at
// `promptRow`; after every key the screen must show prompt and line, with
// the cursor on the edit cursor.
class EditorOnScreen {
public:
    // The prompt is fed to the terminals here, and the editor is only told where the line starts
    // after it. Escape sequences count rows from 1, so row 0 is sent as 1.
    explicit EditorOnScreen(int rows = 10, int columns = 20, std::string prompt = "$ ", int promptRow = 0,
                            std::size_t maxBytes = LineEditor::DefaultMaxBytes)
        : screen(rows, columns), model(rows, columns), prompt_(std::move(prompt)), editor(history, macros) {
        // The C library's character functions go by this locale, so it is set before the editor
        // handles any text.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        Feed("\x1b[" + std::to_string(promptRow + 1) + ";1H" + prompt_);
        // The byte count serves as the column, so a prompt must consist of one-byte characters
        // that are one cell wide.
        start_ = {promptRow, static_cast<int>(prompt_.size())};
        editor.Start({start_.row, start_.column}, rows, columns, maxBytes);
        // A tall line can scroll its prompt off the screen. The check wants it back once the
        // cursor returns to the start, so the editor has to know its text.
        editor.SetPrompt(prompt_);
        Flush();
    }

    // Flushes after the key, so a drawing mistake shows at the step that made it and not at the
    // end of the test.
    Outcome Key(Command command, char32_t character = 0, std::uint8_t macro = 0) {
        Outcome outcome = editor.Apply(command, character, macro);
        Flush();
        return outcome;
    }
    Outcome Control(std::uint8_t byte) {
        Outcome outcome = editor.ApplyControl(byte);
        Flush();
        return outcome;
    }
    void Type(std::string_view utf8) {
        // DecodeUtf8 moves the offset past what it read, which is why the loop has no step of its
        // own. Code points go in one by one, so a combining mark is a key by itself.
        for (std::size_t at = 0; at < utf8.size();) Key(Command::TypeCharacter, DecodeUtf8(utf8, at));
    }
    // The whole paste is one step: it is drawn and checked once, not per character.
    void Paste(std::string_view utf8) {
        editor.Paste(utf8);
        Flush();
    }
    void Repeat(Command command, std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) Key(command);
    }
    // Bytes drawn since the last key.
    std::string Flush() {
        // Emptied first, so that it holds the bytes of this step alone; a test compares it with
        // the single character typed.
        last.clear();
        editor.TakeOutput(last);
        Feed(last);
        Check();
        return last;
    }
    // Both terminals see every byte.
    void Feed(std::string_view bytes) {
        screen.Feed(bytes);
        model.Feed(bytes);
    }
    // Gives the new size to both terminals and the editor but draws and checks nothing. The caller
    // has to redraw the line and pass its new start to Restart before the next check.
    void Resize(int rows, int columns) {
        screen.Resize(rows, columns);
        model.Resize(rows, columns);
        editor.Resize(rows, columns);
    }
    // Works out where the line should be from the start row it remembers, then corrects that row
    // for scrolling. It must run after each drawn step, since each correction builds on the one
    // before.
    void Check() {
        // The screen scrolls as little as keeps the cursor on it.
        test::LineLayout layout = test::LayOut(editor.Text(), editor.CursorCharacter(), start_, screen.Columns());
        // With 5 rows and the line starting on row 4, 18 characters after a two-cell prompt put
        // the cursor on row 5. The start then moves up by 5 - 4, to row 3.
        if (layout.cursor.row >= screen.Rows()) start_.row -= layout.cursor.row - (screen.Rows() - 1);
        // A cursor above the top brings the line down just far enough to show it on row 0.
        if (layout.cursor.row < 0) start_.row -= layout.cursor.row;
        for (const test::LineView* view :
             {static_cast<const test::LineView*>(&screen), static_cast<const test::LineView*>(&modelView)}) {
            std::string problem =
                test::LineShownProblem(*view, prompt_, start_, editor.Text(), editor.CursorCharacter());
            // ASSERT_EQ returns only from the function it stands in, and that function must return
            // void. A failure here therefore ends the check, while the test goes on with its next
            // key.
            ASSERT_EQ(problem, "") << "line \"" << editor.Text() << "\""
                                   << (view == &screen ? " (libvterm)" : " (model)");
        }
        // The editor keeps its own count of the start row; if it drifted from the screen's, later
        // drawing would land on wrong rows.
        ASSERT_EQ(editor.StartPosition().row, start_.row);
    }
    // For a line drawn anew elsewhere: tells the check the start, which it cannot find out by
    // itself.
    void Restart(LinePlace start) { start_ = start; }
    LinePlace Start() const { return start_; }
    const std::string& Prompt() const { return prompt_; }

    LineScreen screen;
    screen::ScreenModel model;
    // Gives the model the same view interface as the other terminal, so one comparison serves
    // both. It refers to the model and must be declared after it.
    test::ModelLineView modelView{model};
    ShellHistory history;
    MacroTexts macros;
    std::string last;

private:
    std::string prompt_;
    // The row goes negative when the top of a tall line has scrolled off the screen.
    LinePlace start_;

public:
    // Declared last because it is built from the history and the macros: members are constructed
    // in order of declaration and destroyed in reverse, so both outlive it.
    LineEditor editor;
};

// ---- each command at the start, in the middle and at the end ----

struct CommandCase {
    const char* line;
    // Counted in characters, not bytes or cells: in "中文 字" the last character is at 3.
    std::size_t cursor;  // from 0
    Command command;
    const char* after;
    std::size_t cursorAfter;
};

// GoogleTest finds this function by the type of its argument and uses it to name a failing case;
// without it the raw bytes would be printed.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << "\"" << c.line << "\" at " << c.cursor << " command " << static_cast<int>(c.command);
}

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, ChangesLineAndCursorAsTheVirtualPcDoes) {
    const CommandCase& c = GetParam();
    EditorOnScreen e;
    e.Type(c.line);
    // Typing leaves the cursor at the end, so it is brought to its place by Home and steps to the
    // right. These are tested commands themselves, hence the assertion on the position before the
    // real key.
    e.Key(Command::MoveHome);
    e.Repeat(Command::MoveRight, c.cursor);
    ASSERT_EQ(e.editor.CursorCharacter(), c.cursor);
    e.Key(c.command);
    EXPECT_EQ(e.editor.Text(), c.after);
    EXPECT_EQ(e.editor.CursorCharacter(), c.cursorAfter);
}

// WordRight goes to the start of the next word over all the spaces between, from 0 to 5 in "dir
// /w". DeleteWord deletes from the cursor to the end of the word, so "abc def ghi" at 5 loses
// "ef"; on a space it takes the space. Past the end, or on a last word of one character, it takes
// the word before: "ab c" at 3 becomes " c". At either end of the line, moves and deletions with
// nothing to act on change nothing.
INSTANTIATE_TEST_SUITE_P(Keys, CommandTest,
                         ::testing::Values(CommandCase{"ab cd ef", 0, Command::MoveLeft, "ab cd ef", 0},
                                           CommandCase{"ab cd ef", 4, Command::MoveLeft, "ab cd ef", 3},
                                           CommandCase{"ab cd ef", 8, Command::MoveLeft, "ab cd ef", 7},
                                           CommandCase{"ab cd ef", 0, Command::MoveRight, "ab cd ef", 1},
                                           CommandCase{"ab cd ef", 8, Command::MoveRight, "ab cd ef", 8},
                                           CommandCase{"ab cd ef", 0, Command::WordLeft, "ab cd ef", 0},
                                           CommandCase{"ab cd ef", 4, Command::WordLeft, "ab cd ef", 3},
                                           CommandCase{"ab cd ef", 3, Command::WordLeft, "ab cd ef", 0},
                                           CommandCase{"ab cd ef", 8, Command::WordLeft, "ab cd ef", 6},
                                           CommandCase{"ab cd ef", 0, Command::WordRight, "ab cd ef", 3},
                                           CommandCase{"ab cd ef", 2, Command::WordRight, "ab cd ef", 3},
                                           CommandCase{"ab cd ef", 6, Command::WordRight, "ab cd ef", 8},
                                           CommandCase{"ab cd ef", 8, Command::WordRight, "ab cd ef", 8},
                                           CommandCase{"dir  /w", 0, Command::WordRight, "dir  /w", 5},
                                           CommandCase{"dir  /w", 7, Command::WordLeft, "dir  /w", 5},
                                           CommandCase{"dir  /w", 5, Command::WordLeft, "dir  /w", 0},
                                           CommandCase{"ab c", 3, Command::WordLeft, "ab c", 0},
                                           CommandCase{"ab cd ef", 4, Command::MoveHome, "ab cd ef", 0},
                                           CommandCase{"ab cd ef", 4, Command::MoveEnd, "ab cd ef", 8},
                                           CommandCase{"ab cd ef", 0, Command::DeleteAtCursor, "b cd ef", 0},
                                           CommandCase{"ab cd ef", 4, Command::DeleteAtCursor, "ab c ef", 4},
                                           CommandCase{"ab cd ef", 8, Command::DeleteAtCursor, "ab cd ef", 8},
                                           CommandCase{"ab cd ef", 0, Command::DeleteBeforeCursor, "ab cd ef", 0},
                                           CommandCase{"ab cd ef", 4, Command::DeleteBeforeCursor, "ab d ef", 3},
                                           CommandCase{"ab cd ef", 8, Command::DeleteBeforeCursor, "ab cd e", 7},
                                           CommandCase{"abc def ghi", 5, Command::DeleteWord, "abc d ghi", 5},
                                           CommandCase{"abc d ghi", 5, Command::DeleteWord, "abc dghi", 5},
                                           CommandCase{"ab cd", 5, Command::DeleteWord, "ab ", 3},
                                           CommandCase{"ab c", 4, Command::DeleteWord, "ab ", 3},
                                           CommandCase{"ab c", 3, Command::DeleteWord, " c", 0},
                                           CommandCase{"", 0, Command::DeleteWord, "", 0},
                                           CommandCase{"ab cd", 0, Command::DeleteWord, " cd", 0},
                                           CommandCase{"ab cd ef", 0, Command::DeleteToEnd, "", 0},
                                           CommandCase{"ab cd ef", 4, Command::DeleteToEnd, "ab c", 4},
                                           CommandCase{"ab cd ef", 8, Command::DeleteToEnd, "ab cd ef", 8},
                                           CommandCase{"ab cd ef", 4, Command::ClearLine, "", 0},
                                           CommandCase{"ab cd ef", 4, Command::None, "ab cd ef", 4},
                                           // Words by characters: a wide character or a mark is no space.
                                           CommandCase{"中文 字", 0, Command::WordRight, "中文 字", 3},
                                           CommandCase{"e\xCC\x81 x", 2, Command::WordLeft, "e\xCC\x81 x", 0},
                                           CommandCase{"中文 字", 1, Command::DeleteWord, "中 字", 1}));

// ---- typing ----

TEST(LineEditorTypingTest, InsertsInTheMiddleAndOverwritesInOverwriteMode) {
    // Two steps left from the end of "abc" put the cursor at 1, so "XY" goes between a and b. In
    // overwrite mode 1 and 2 then replace b and c, and 3 is appended because nothing is left to
    // replace.
    EditorOnScreen e;
    e.Type("abc");
    e.Repeat(Command::MoveLeft, 2);
    e.Type("XY");
    EXPECT_EQ(e.editor.Text(), "aXYbc");
    EXPECT_EQ(e.editor.CursorCharacter(), 3u);
    e.Key(Command::ToggleInsert);
    EXPECT_FALSE(e.editor.InsertMode());
    e.Type("123");
    EXPECT_EQ(e.editor.Text(), "aXY123");
    EXPECT_EQ(e.editor.CursorCharacter(), 6u);
}

// At the end nothing has to be moved or erased, so the output must equal the character byte for
// byte, without any escape sequence.
TEST(LineEditorTypingTest, AKeyAtTheEndWritesJustItsCharacter) {
    EditorOnScreen e;
    e.Type("ab");
    for (std::string_view key : {"c", "é", "中"}) {
        e.Type(key);
        EXPECT_EQ(e.last, key);
    }
}

// A new line starts in insert mode with the underline; the block stands for overwriting.
TEST(LineEditorTypingTest, CursorShapeFollowsTheMode) {
    EditorOnScreen e;
    EXPECT_EQ(e.screen.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
    e.Key(Command::ToggleInsert);
    EXPECT_EQ(e.screen.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    e.Key(Command::ToggleInsert);
    EXPECT_EQ(e.screen.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

// TERM=linux and the like take no DECSCUSR: the terminal's own shapes, and none where it has none.
TEST(LineEditorTypingTest, CursorShapesAreTheTerminals) {
    EditorOnScreen e;
    e.editor.UseCursorShapes({"<line>", "<block>", "<own>"});
    // Applied to the editor directly, because the made-up shape strings would be drawn as text on
    // the terminals and fail the check.
    EXPECT_EQ(e.editor.Apply(Command::ToggleInsert, 0, 0), Outcome::Editing);
    std::string bytes;
    e.editor.TakeOutput(bytes);
    EXPECT_EQ(bytes, "<block>");
    e.editor.UseCursorShapes({});
    bytes.clear();
    e.editor.Apply(Command::ToggleInsert, 0, 0);
    // The bytes of the last toggle are not taken, so the string shows only what restoring adds:
    // nothing, as no shape was given.
    e.editor.RestoreCursorShape(bytes);
    EXPECT_EQ(bytes, "");
}

TEST(LineEditorTypingTest, ControlCharactersShowInCaretNotation) {
    EditorOnScreen e;
    // The tab takes two cells, "^I", but is one character: a single Backspace from before the b
    // removes both. The typed caret stays an ordinary character of its own.
    e.Paste("a^\tb");
    EXPECT_EQ(e.editor.Text(), "a^\tb");
    EXPECT_EQ(e.screen.RowText(0), "$ a^^Ib");
    e.Key(Command::MoveLeft);
    e.Key(Command::DeleteBeforeCursor);
    EXPECT_EQ(e.editor.Text(), "a^b");
}

// Line ends, NUL, a C1 control, a surrogate and a value beyond U+10FFFF are refused one by one. A
// paste drops only such parts and keeps the rest, so "b", a newline, "c" and two broken bytes add
// "bc".
TEST(LineEditorTypingTest, RefusesWhatCannotBeOnALine) {
    EditorOnScreen e;
    e.Type("a");
    for (char32_t c : {U'\n', U'\r', U'\0', char32_t{0x85}, char32_t{0xD800}, char32_t{0x110000}})
        e.Key(Command::TypeCharacter, c);
    EXPECT_EQ(e.editor.Text(), "a");
    e.Paste("b\nc\xFF\xC3");
    EXPECT_EQ(e.editor.Text(), "abc");
}

// ---- wrapping over rows at 20 columns ----

TEST(LineEditorWrapTest, ALongLineWrapsAndEditsAcrossRows) {
    // The prompt leaves 18 cells on row 0, so the 45 letters split into 18, 20 and 7, and row 1
    // begins with letter 18.
    EditorOnScreen e;
    std::string line;
    for (int i = 0; i < 45; ++i) line += static_cast<char>('a' + i % 26);
    e.Type(line);  // rows 0 to 2
    EXPECT_EQ(e.screen.RowText(1), line.substr(18, 20));
    e.Key(Command::MoveHome);
    e.Repeat(Command::MoveRight, 18);  // row 1, column 0
    e.Key(Command::MoveLeft);          // row 0, last column
    e.Type("XYZ");
    e.Key(Command::DeleteBeforeCursor);
    e.Key(Command::MoveEnd);
    // The line has no space, so it is one word over three rows and the cursor goes back to its
    // very start.
    e.Key(Command::WordLeft);
    EXPECT_EQ(e.editor.CursorCharacter(), 0u);
    e.Repeat(Command::DeleteAtCursor, 10);
    e.Key(Command::DeleteToEnd);
    EXPECT_EQ(e.editor.Text(), "");
}

// Two cells of prompt and 18 characters fill the row exactly. A terminal then holds its cursor in
// the last column until more is written, so the editor has to move it on itself. Afterwards z,
// inserted in that last column, pushes y to the next row.
TEST(LineEditorWrapTest, ALineThatFillsItsLastRowPutsTheCursorOnTheNextRow) {
    EditorOnScreen e;
    e.Type(std::string(18, 'x'));
    EXPECT_EQ(e.screen.Cursor().row, 1);
    EXPECT_EQ(e.screen.Cursor().column, 0);
    e.Key(Command::DeleteBeforeCursor);
    e.Type("y");
    e.Key(Command::MoveLeft);
    e.Type("z");
}

// 52 cells cover rows 0 to 2. Clearing or cutting the line from row 0 must also blank the rows
// below, though the cursor never goes there.
TEST(LineEditorWrapTest, DeletingRowsOfTextBlanksThem) {
    EditorOnScreen e;
    e.Type(std::string(50, 'w'));
    e.Key(Command::MoveHome);
    e.Key(Command::ClearLine);
    for (int row = 1; row < 4; ++row) EXPECT_EQ(e.screen.RowText(row), "");
    e.Type(std::string(50, 'v'));
    e.Key(Command::MoveHome);
    e.Repeat(Command::MoveRight, 10);
    e.Key(Command::DeleteToEnd);
    EXPECT_EQ(e.screen.RowText(1), "");
}

// ---- wide characters and marks ----

struct WideCase {
    const char* prompt;
    const char* typed;
    std::size_t cursor;  // then moved here from the end, by Left
    Command command;
    char32_t character;
    const char* after;
};

void PrintTo(const WideCase& c, std::ostream* os) {
    *os << "\"" << c.prompt << c.typed << "\" at " << c.cursor << " command " << static_cast<int>(c.command);
}

class WideTest : public ::testing::TestWithParam<WideCase> {};

// The text compared here says little about rows; the layout is compared by the check after each
// key. A wide character that does not fit the last column goes whole to the next row: after "$ "
// and 17 letters, "字" would start in column 19 of 20 and so moves down.
TEST_P(WideTest, KeepsWideCharactersWholeAtRowEnds) {
    const WideCase& c = GetParam();
    EditorOnScreen e(10, 20, c.prompt);
    e.Type(c.typed);
    // The cursor of a case must not exceed its number of characters, or this unsigned difference
    // wraps round to a huge count.
    e.Repeat(Command::MoveLeft, e.editor.Characters() - c.cursor);
    e.Key(c.command, c.character);
    EXPECT_EQ(e.editor.Text(), c.after);
}

// "$> " leaves 17 columns on the first row: the ninth wide character does not fit its last column.
INSTANTIATE_TEST_SUITE_P(
    RowEnds, WideTest,
    ::testing::Values(WideCase{"$> ", "中中中中中中中中中中", 10, Command::None, 0, "中中中中中中中中中中"},
                      WideCase{"$> ", "中中中中中中中中中中", 0, Command::TypeCharacter, U'a', "a中中中中中中中中中中"},
                      WideCase{"$> ", "a中中中中中中中中中中", 0, Command::DeleteAtCursor, 0, "中中中中中中中中中中"},
                      WideCase{"$> ", "中中中中中中中中中中", 8, Command::MoveLeft, 0, "中中中中中中中中中中"},
                      WideCase{"$ ", "中中中中中中中中中中", 4, Command::TypeCharacter, U'x', "中中中中x中中中中中中"},
                      WideCase{"$ ", "abcdefghijklmnopq中", 17, Command::TypeCharacter, U'字', "abcdefghijklmnopq字中"},
                      WideCase{"$ ", "abcdefghijklmnopqr", 17, Command::TypeCharacter, U'字', "abcdefghijklmnopq字r"}));

// The cursor starts on "中" at 1. The x takes its place and frees one cell, then "文" replaces the b
// and needs one more; the cursor moves on by one character each time, from 1 to 3.
TEST(LineEditorWideTest, OverwriteReplacesOneCharacterWhateverItsWidth) {
    EditorOnScreen e;
    e.Type("a中b字c");
    e.Key(Command::ToggleInsert);
    e.Key(Command::MoveHome);
    e.Key(Command::MoveRight);
    e.Type("x");   // narrow over wide: the rest moves left
    e.Type("文");  // wide over narrow: the rest moves right
    EXPECT_EQ(e.editor.Text(), "ax文字c");
    EXPECT_EQ(e.editor.CursorCharacter(), 3u);
}

// A combining mark adds no character to the count: it belongs to the one before the cursor and is
// moved over and deleted with it. Without such a character it is refused.
TEST(LineEditorWideTest, MarksJoinTheCharacterBeforeThem) {
    EditorOnScreen e;
    e.Key(Command::TypeCharacter, 0x301);  // nothing to join at the start
    EXPECT_EQ(e.editor.Text(), "");
    e.Type("ae\xCC\x81");
    EXPECT_EQ(e.editor.Characters(), 2u);
    e.Key(Command::MoveLeft);
    EXPECT_EQ(e.editor.CursorCharacter(), 1u);
    e.Key(Command::TypeCharacter, 0x308);  // joins the a
    // The literal is split because a hex escape takes every hex digit that follows, and "e" is
    // one.
    EXPECT_EQ(e.editor.Text(),
              "a\xCC\x88"
              "e\xCC\x81");
    e.Key(Command::MoveEnd);
    e.Key(Command::DeleteBeforeCursor);
    EXPECT_EQ(e.editor.Text(), "a\xCC\x88");
}

// Seven marks are typed and five stay. Each takes two bytes in UTF-8, which makes 11 with the o.
TEST(LineEditorWideTest, ACharacterTakesAtMostFiveMarks) {
    EditorOnScreen e;
    e.Type("o");
    for (int i = 0; i < 7; ++i) e.Key(Command::TypeCharacter, 0x300 + i);
    EXPECT_EQ(e.editor.Text().size(), 1u + 5 * 2);
}

// ---- the bottom of the screen ----

TEST(LineEditorScrollTest, ALineGrowingPastTheBottomScrollsAndTheStartMovesUp) {
    // The line starts on the bottom row. Its 32 cells need two rows, so the screen scrolls once
    // and the start goes from 4 to 3.
    EditorOnScreen e(5, 20, "$ ", 4);
    e.Type(std::string(30, 'a'));
    EXPECT_EQ(e.Start().row, 3);
    e.Key(Command::MoveHome);
    e.Type("中");  // an insert on the upper row pushes the end to the bottom corner
    // Now 40 cells fill rows 3 and 4 to the corner. The cursor is still on the upper row, so
    // nothing scrolls until it moves to the end.
    e.Type(std::string(6, 'b'));
    EXPECT_EQ(e.Start().row, 3);
    e.Key(Command::MoveEnd);  // the cell after the line is below the bottom row
    EXPECT_EQ(e.Start().row, 2);
    e.Key(Command::MoveHome);
    e.Key(Command::ClearLine);
    // Scrolling is not undone: the start stays on row 2 when the line is empty again.
    EXPECT_EQ(e.editor.StartPosition().row, 2);
}

TEST(LineEditorScrollTest, ALineTallerThanTheScreenIsSeenThroughIt) {
    EditorOnScreen e(5, 20, "$ ", 2);
    std::string line;
    // A space after every six letters gives the word commands below something to stop at.
    for (int i = 0; i < 150; ++i) line += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
    e.Paste(line);  // eight rows, the cursor on the last
    // The 152 cells reach row 7 of the line. With that row at the bottom, row 4 of the screen, the
    // line starts three rows above the top.
    EXPECT_EQ(e.Start().row, 4 - 7);
    e.Key(Command::MoveHome);  // the start and the prompt come back
    EXPECT_EQ(e.Start().row, 0);
    e.Type("中");
    e.Repeat(Command::WordRight, 12);  // down through rows below the bottom
    e.Key(Command::DeleteWord);
    e.Key(Command::MoveEnd);
    e.Repeat(Command::DeleteBeforeCursor, 30);
    e.Repeat(Command::WordLeft, 10);
    e.Key(Command::DeleteToEnd);
    e.Key(Command::MoveHome);
    e.Key(Command::ClearLine);
    EXPECT_EQ(e.Start().row, 0);
}

// The 122 cells take seven rows, so the prompt is two rows above the top when the line is handed
// over. Erasing has to bring it back to row 0 and leave the cursor right after it.
TEST(LineEditorScrollTest, HandingOverATallLineErasesFromItsStart) {
    EditorOnScreen e(5, 20, "$ ", 4);
    e.Paste(std::string(120, 'x'));
    std::string out;
    e.editor.EraseDrawn(out);
    e.Feed(out);
    // Each row of the picture follows a bar, so this is the prompt and four empty rows.
    EXPECT_EQ(e.screen.Picture(""), "|$||||");
    EXPECT_EQ(e.screen.Cursor().row, 0);
    EXPECT_EQ(e.screen.Cursor().column, 2);
}

// The text ends in the corner of the screen, but the cursor belongs in the cell after it. That
// alone needs a new row, although no character stands there.
TEST(LineEditorScrollTest, FillingTheBottomRowScrollsForTheCursor) {
    EditorOnScreen e(5, 20, "$ ", 4);
    e.Type(std::string(18, 'a'));
    EXPECT_EQ(e.Start().row, 3);
    EXPECT_EQ(e.screen.Cursor().row, 4);
}

// ---- history and macros ----

TEST(LineEditorHistoryTest, UpAndDownWalkNewestFirstAndKeepTheTypedLine) {
    EditorOnScreen e;
    for (const char* line : {"one", "two", "three"}) e.history.Add(line);
    // The line is started again now that the history is filled, so that the walk begins at its
    // newest entry.
    e.editor.Start({0, 2}, 10, 20);
    e.Flush();
    e.Type("dr");
    std::vector<std::string> shown;
    for (Command c : {Command::RecallOlder, Command::RecallOlder, Command::RecallOlder, Command::RecallOlder,
                      Command::RecallNewer, Command::RecallNewer, Command::RecallNewer, Command::RecallNewer}) {
        e.Key(c);
        shown.emplace_back(e.editor.Text());
        EXPECT_EQ(e.editor.CursorCharacter(), e.editor.Characters());
        // Recalling a line turns overwrite mode on, and the cursor shape has to follow.
        EXPECT_FALSE(e.editor.InsertMode());
        EXPECT_EQ(e.screen.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    }
    // At the oldest entry a further step up stays on "one". Past the newest one the typed "dr"
    // comes back, and a further step down stays there.
    EXPECT_EQ(shown, (std::vector<std::string>{"three", "two", "one", "one", "two", "three", "dr", "dr"}));
}

// A history entry of several lines comes back as one line, its newlines
// shown in caret notation, and stays the same text to hand over.
TEST(LineEditorHistoryTest, AnEntryOfSeveralLinesComesBackWhole) {
    EditorOnScreen e;
    e.history.Add("do\necho\ndone");
    e.editor.Start({0, 2}, 10, 20);
    e.Flush();
    e.Key(Command::RecallOlder);
    // The newlines survive, although typed or pasted ones are refused.
    EXPECT_EQ(e.editor.Text(), "do\necho\ndone");
    EXPECT_EQ(e.screen.RowText(0), "$ do^Jecho^Jdone");
}

TEST(LineEditorHistoryTest, AnEmptyHistoryLeavesTheLineButSetsOverwrite) {
    EditorOnScreen e;
    e.Type("ls");
    e.Key(Command::RecallOlder);
    EXPECT_EQ(e.editor.Text(), "ls");
    EXPECT_FALSE(e.editor.InsertMode());
}

// The 50 letters take three rows and "short" takes one, so each change must draw or blank the rows
// below the first.
TEST(LineEditorHistoryTest, ALongRecalledLineReplacesAShortOneAndBack) {
    EditorOnScreen e;
    e.history.Add(std::string(50, 'h'));
    e.history.Add("short");
    e.editor.Start({0, 2}, 10, 20);
    e.Flush();
    e.Key(Command::RecallOlder);
    e.Key(Command::RecallOlder);
    e.Key(Command::RecallNewer);
    EXPECT_EQ(e.editor.Text(), "short");
}

TEST(LineEditorMacroTest, AFunctionKeyReplacesTheWholeLine) {
    EditorOnScreen e;
    e.macros.Set(3, "git status");
    e.Type("abc def");
    e.Key(Command::MoveHome);
    // The cursor is at the start, yet the whole line is replaced and not inserted into. Unlike a
    // recall from the history, this keeps insert mode.
    e.Key(Command::RecallMacro, 0, 3);
    EXPECT_EQ(e.editor.Text(), "git status");
    EXPECT_EQ(e.editor.CursorCharacter(), 10u);
    EXPECT_TRUE(e.editor.InsertMode());
    // Numbers 11 and 0 have no macro and leave the line alone, whereas 4 has an empty one.
    e.Key(Command::RecallMacro, 0, 11);
    e.Key(Command::RecallMacro, 0, 0);
    EXPECT_EQ(e.editor.Text(), "git status");
    e.Key(Command::RecallMacro, 0, 4);  // an empty one empties the line
    EXPECT_EQ(e.editor.Text(), "");
}

// ---- the limit ----

TEST(LineEditorLimitTest, TypingBeyondTheLongestLineIsRefused) {
    // The screen is big enough for the longest line: 4094 characters and the prompt need 4096 of
    // its 4800 cells.
    EditorOnScreen e(60, 80);
    e.Paste(std::string(4100, 'a'));
    EXPECT_EQ(e.editor.Text().size(), 4094u);
    e.Type("b");
    EXPECT_EQ(e.editor.Text().size(), 4094u);
    e.Key(Command::MoveHome);
    e.Key(Command::ToggleInsert);
    // Replacing a one-byte letter would make 4095 bytes, so the key is refused and the cursor
    // stays at 0. There the c, one byte for one, is taken, which gives "ca".
    e.Type("é");  // two bytes over one
    e.Type("c");
    EXPECT_EQ(e.editor.Text().substr(0, 2), "ca");
    EXPECT_EQ(e.editor.Text().size(), 4094u);
}

// Three characters of three bytes make 9 of the 10 allowed. The fourth is refused, but the x still
// fits; the mark would need two more bytes.
TEST(LineEditorLimitTest, TheLimitCountsBytes) {
    EditorOnScreen e(10, 20, "$ ", 0, 10);
    e.Type("中文字中");
    EXPECT_EQ(e.editor.Text(), "中文字");
    e.Type("x");
    EXPECT_EQ(e.editor.Text(), "中文字x");
    e.Key(Command::MoveLeft);
    e.Key(Command::TypeCharacter, 0x301);  // a mark over the limit
    EXPECT_EQ(e.editor.Text(), "中文字x");
}

// ---- paste ----

TEST(LineEditorPasteTest, APasteGoesInAtTheCursorAsTyped) {
    EditorOnScreen e;
    e.Type("echo  done");
    // Five steps back from the end are between the two spaces, so the pasted text gets one on each
    // side.
    e.Repeat(Command::MoveLeft, 5);
    e.Paste("wörld 中文 and a long tail past the row");
    EXPECT_EQ(e.editor.Text(), "echo wörld 中文 and a long tail past the row done");
    e.Key(Command::ToggleInsert);
    e.Key(Command::MoveHome);
    // A paste follows the mode of the keys: here it replaces "echo" and does not push it along.
    e.Paste("ECHO");
    EXPECT_EQ(e.editor.Text().substr(0, 6), "ECHO w");
}

// ---- the cost of a key ----

TEST(LineEditorCostTest, KeysAllocateNothing) {
    // The editor is used without the fixture, whose terminals and checks work with strings and
    // would spoil the count.
    ShellHistory history;
    history.Add(std::string(300, 'h'));
    history.Add("short");
    MacroTexts macros;
    macros.Set(1, "make test");
    LineEditor editor(history, macros);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    editor.Start({3, 2}, 25, 80);
    std::string out;
    // Room is reserved before the count begins, so that appending to the output cannot allocate.
    out.reserve(1 << 16);
    std::size_t before = allocations;
    for (int i = 0; i < 200; ++i) {
        // Every third character is wide, and the line wraps over several rows, so wrapping is part
        // of what is measured.
        editor.Apply(Command::TypeCharacter, i % 3 == 0 ? U'中' : U'a' + i % 26, 0);
        out.clear();
        editor.TakeOutput(out);
    }
    for (Command c : {Command::MoveHome, Command::WordRight, Command::DeleteWord, Command::RecallOlder,
                      Command::RecallOlder, Command::RecallNewer, Command::RecallNewer, Command::ToggleInsert,
                      Command::TypeCharacter, Command::DeleteBeforeCursor, Command::MoveEnd, Command::DeleteToEnd}) {
        editor.Apply(c, U'x', 0);
        // The macro puts "make test" back after each command, so the next one has text to work on
        // again.
        editor.Apply(Command::RecallMacro, 0, 1);
        out.clear();
        editor.TakeOutput(out);
    }
    editor.Paste("pasted text, 中文");
    out.clear();
    editor.TakeOutput(out);
    EXPECT_EQ(allocations - before, 0u);
}

// ---- control keys, hand-over, redraw ----

TEST(LineEditorControlTest, CtrlDEndsOnlyAnEmptyLineAndCtrlCDropsIt) {
    EditorOnScreen e;
    // Byte 26 is Ctrl-Z, which leaves the editor editing.
    EXPECT_EQ(e.Control(26), Outcome::Editing);
    EXPECT_EQ(e.Control(4), Outcome::EndOfFile);
    e.Type("ab");
    e.Key(Command::MoveLeft);
    // On a line with text Ctrl-D deletes the character at the cursor, here the b, and does not end
    // the input.
    EXPECT_EQ(e.Control(4), Outcome::Editing);
    EXPECT_EQ(e.editor.Text(), "a");
    // Submitting leaves the text in place, so the letters typed next follow the a.
    EXPECT_EQ(e.Key(Command::Submit), Outcome::Submitted);
    e.Type(std::string(30, 'c'));
    e.Key(Command::MoveHome);
    // The drawn cursor must go from the start to the end of the line, so that later output does
    // not run into it. One a and 30 c's after the prompt are 33 cells, which is row 1, column 13.
    EXPECT_EQ(e.editor.ApplyControl(3), Outcome::Interrupted);
    std::string out;
    e.editor.TakeOutput(out);
    e.Feed(out);
    EXPECT_EQ(e.screen.Cursor().row, 1);
    EXPECT_EQ(e.screen.Cursor().column, 13);
}

TEST(LineEditorControlTest, SwitchToPlainClearsTheLine) {
    EditorOnScreen e;
    e.Type("abc");
    // The flush inside this call also checks that the screen shows an empty line.
    EXPECT_EQ(e.Key(Command::SwitchToPlain), Outcome::SwitchToPlain);
    EXPECT_EQ(e.editor.Text(), "");
}

TEST(LineEditorHandOverTest, EraseDrawnLeavesThePromptAndTheCursorAtTheStart) {
    EditorOnScreen e;
    e.Type(std::string(25, 'a') + "中文" + std::string(20, 'b'));
    // Leaves the cursor on row 0 while the text goes down to row 2, so erasing must reach rows
    // below the cursor.
    e.Repeat(Command::MoveLeft, 30);
    std::string out;
    e.editor.EraseDrawn(out);
    e.Feed(out);
    EXPECT_EQ(e.screen.Picture(""), "|$|||||||||");
    EXPECT_EQ(e.screen.Cursor().row, 0);
    EXPECT_EQ(e.screen.Cursor().column, 2);
}

TEST(LineEditorHandOverTest, RedrawAtDrawsTheLineBelowNewOutput) {
    EditorOnScreen e;
    e.Type(std::string(25, 'a'));
    e.Repeat(Command::MoveLeft, 3);
    std::string out;
    e.editor.EraseDrawn(out);
    // Overwrites the old prompt with the output and writes a new prompt one row down, as a program
    // would between erasing and redrawing.
    e.Feed(out + "\r\x1b[Kjob done\r\n$ ");
    out.clear();
    e.editor.RedrawAt({1, 2}, out);
    e.Feed(out);
    // Has to come before the check, which would still expect the line on row 0.
    e.Restart({1, 2});
    e.Check();
    EXPECT_EQ(e.screen.RowText(0), "job done");
    EXPECT_EQ(e.editor.CursorCharacter(), 22u);
}

TEST(LineEditorHandOverTest, AResizeRelaysTheLine) {
    EditorOnScreen e;
    e.Type(std::string(10, 'a') + "中文字中文字中文" + std::string(10, 'b'));
    e.Repeat(Command::MoveLeft, 12);
    // At 13 columns the prompt and ten letters leave one cell on the first row, too narrow for a
    // wide character. At 20 four wide ones fit exactly.
    for (int columns : {30, 13, 20}) {
        e.Resize(10, columns);
        std::string out;
        // Resizing redraws nothing, so the screen is cleared and the prompt written before the
        // line is laid out again.
        e.Feed("\x1b[H\x1b[2J$ ");
        e.editor.RedrawAt({0, 2}, out);
        e.Feed(out);
        e.Restart({0, 2});
        e.Check();
        // Typing and deleting one character shows that the editor also goes on drawing properly
        // from its new layout.
        e.Type("z");
        e.Key(Command::DeleteBeforeCursor);
    }
}

// ---- completion and search put text in from outside the keys ----

// A completed word replaces the text before the cursor; the line is drawn
// again whole over its rows (the check after each step compares the screen).
TEST(LineEditorReplaceTest, AReplacedWordIsDrawnAndTheCursorFollowsIt) {
    struct Case {
        const char* line;
        std::size_t cursorCharacter;
        // The range excludes its end and counts bytes, while the cursor counts characters. In "cat
        // 日 My" the word is bytes 8 to 10, and the cursor after it is at character 8 because "日"
        // has three bytes.
        std::size_t from, to;  // bytes
        const char* replacement;
        const char* after;
        std::size_t cursorAfter;
    } cases[] = {
        {"ls al", 5, 3, 5, "alpha.txt ", "ls alpha.txt ", 13},
        {"ls al rest", 5, 3, 5, "alp", "ls alp rest", 6},
        {"cat \xe6\x97\xa5 My", 8, 8, 10, "My\\ Folder/a\\ b.txt ", "cat \xe6\x97\xa5 My\\ Folder/a\\ b.txt ", 26},
        {"echo a long line that wraps xx", 30, 28, 30, "", "echo a long line that wraps ", 28},
    };
    for (const Case& c : cases) {
        EditorOnScreen e;
        e.Type(c.line);
        e.editor.MoveCursorToCharacter(c.cursorCharacter);
        e.Flush();
        // Not a key, so the fixture draws nothing by itself and a flush must follow.
        e.editor.ReplaceBytes(c.from, c.to, c.replacement);
        e.Flush();
        EXPECT_EQ(e.editor.Text(), c.after) << c.line;
        EXPECT_EQ(e.editor.CursorCharacter(), c.cursorAfter) << c.line;
    }
}

// After a search Up and Down go on from the line it found; past the newest
// comes the line that was typed.
TEST(LineEditorReplaceTest, RecallGoesOnFromTheLineFound) {
    EditorOnScreen e;
    for (const char* line : {"one", "two", "three"}) e.history.Add(line);
    e.editor.Start({0, 2}, 10, 20);
    e.Flush();
    e.editor.SetLine("two", 1);
    // SetLine only puts the text there; this call names the entry to go on from and the text that
    // waits past the newest one. Up then gives "one" and not the newest, "three".
    e.editor.RecallFrom(1, "typed");
    std::vector<std::string> shown;
    for (Command c : {Command::RecallOlder, Command::RecallNewer, Command::RecallNewer, Command::RecallNewer}) {
        e.Key(c);
        shown.emplace_back(e.editor.Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three", "typed"}));
}

}  // namespace
}  // namespace zu::shell
