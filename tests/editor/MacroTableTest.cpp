/*
 * Tests what a function key does to a line under edit. The fixture fills the macro table with its
 * defaults and shows an old line with the cursor inside it; a test then recalls a macro by scan
 * code and compares text, cursor and screen rows.
 */
#include "editor/MacroTable.hpp"

#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.hpp"

namespace zu {
namespace {

using test::Text;

// F1 to F10 have scan codes 59 to 68, so F1 + n - 1 recalls entry n: F1 + 2 is entry 3, "C:".
constexpr std::uint8_t F1 = 59;

class Macros : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultMacros(table);
        f.BeginWith(3, 5, "some old line", 6);
    }
    // ShowsLine compares the screen cells and the cursor with the edit line, so a press that
    // changes one without the other fails here.
    void Press(std::uint8_t scan) {
        RecallMacro(f.c, f.e, table, scan);
        EXPECT_TRUE(f.ShowsLine());
    }
    test::EditorFixture f;
    MacroTable table;
};

TEST_F(Macros, DefaultSet) {
    const char* want[] = {"A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit"};
    for (std::uint8_t n = 1; n <= 10; ++n) EXPECT_EQ(table.Macro(n), want[n - 1]) << "F" << int(n);
}

TEST_F(Macros, F3ReplacesTheWholeLine) {
    Press(F1 + 2);
    EXPECT_EQ(Text(f.e), "C:");
    EXPECT_EQ(f.e.cursor, 3);
    EXPECT_EQ(f.m.Row(3), "    C:");
    EXPECT_TRUE(f.e.insertMode);
}

TEST_F(Macros, F8LeavesCursorAfterBackslash) {
    f.e.insertMode = false;
    Press(F1 + 7);
    EXPECT_EQ(Text(f.e), "Chdir \\");
    EXPECT_EQ(f.e.cursor, 8);
    EXPECT_FALSE(f.e.insertMode);
}

TEST_F(Macros, F10AndEmptyEntry) {
    Press(F1 + 9);
    EXPECT_EQ(Text(f.e), "Exit");
    // An emptied entry still erases the line it replaces.
    table.Macro(4).Clear();
    Press(F1 + 3);
    EXPECT_EQ(Text(f.e), "");
    EXPECT_EQ(f.m.Row(3), "");
}

TEST_F(Macros, SecondKeyReplacesFirst) {
    Press(F1);
    Press(F1 + 1);
    EXPECT_EQ(Text(f.e), "B:");
    EXPECT_EQ(f.m.Row(3), "    B:");
}

// The line the macro replaces is still on the screen until then: all of it goes.
TEST_F(Macros, MacroInPlaceOfALineOverTwoRows) {
    // From column 5 of an 80-column row, 76 characters fit on row 3 and 24 go to row 4, where the
    // cursor stands in column 25.
    f.BeginWith(3, 5, std::string(100, 'o'), 101);
    Press(F1 + 6);
    EXPECT_EQ(f.m.Row(3), "    Dir");
    EXPECT_EQ(f.m.Row(4), "");
}

// F11, F12, shifted, Ctrl and Alt function keys, and the codes just outside F1 to F10.
TEST_F(Macros, OtherExtendedKeysDoNothing) {
    std::string screen = f.m.Screen();
    for (std::uint8_t scan : {133, 134, 135, 136, 84, 93, 94, 103, 104, 113, 58, 69, 0, 255}) {
        RecallMacro(f.c, f.e, table, scan);
        EXPECT_EQ(Text(f.e), "some old line") << int(scan);
        EXPECT_EQ(f.e.cursor, 6);
        EXPECT_EQ(f.m.Screen(), screen);
        EXPECT_TRUE(f.ShowsLine());
    }
}

}  // namespace
}  // namespace zu
