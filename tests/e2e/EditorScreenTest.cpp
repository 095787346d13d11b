// The edit line where the screen gets in its way: the end of a row, the
// bottom row that scrolls, and the 40-column mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

std::string Times(std::string_view keys, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += keys;
    return s;
}

// cls puts the prompt on row 1; each empty line after it moves it one row down.
const std::string AtTop = "cls{Enter}";
const std::string AtBottom = AtTop + Times("{Enter}", 24);

struct ScreenCase {
    const char* name;
    std::string keys;
    std::vector<std::string> options;
    std::vector<std::pair<int, std::string>> rows;
    const char* cursor;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }

class EditorScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EditorScreen, ShowsTheLineAndPutsTheCursorAfterTheKey) {
    const ScreenCase& c = GetParam();
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path, c.keys, c.options);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(r.Row(row), text) << "row " << row;
    EXPECT_EQ(r.Cursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorScreen,
    ::testing::Values(
        // Left from column 1 goes to column 80 above; the character inserted there
        // pushes the rest on to the next row and the cursor wraps after it.
        ScreenCase{"InsertInTheLastColumn",
                   AtTop + Times("a", 76) + "bc{Left}{Left}{Left}X",
                   {},
                   {{1, "C:\\>" + Times("a", 75) + "X"}, {2, "abc"}},
                   "2,1 line"},
        // The line's end reaches the bottom right corner: the screen scrolls and
        // the cursor stays after the inserted character, one row higher.
        ScreenCase{"InsertScrollsAtTheBottom",
                   AtBottom + Times("q", 75) + "{Left}Z",
                   {},
                   {{23, "C:\\>"}, {24, "C:\\>" + Times("q", 74) + "Zq"}, {25, ""}},
                   "24,80 line"},
        ScreenCase{"FortyColumnsLeftToTheRowAbove",
                   AtTop + Times("w", 40) + Times("{Left}", 5) + "{Del}",
                   {"--mode", "1"},
                   {{1, "C:\\>" + Times("w", 36)}, {2, "www"}},
                   "1,40 line"},
        // The rest of the row is blanked up to column 79 even 40 columns wide:
        // on the bottom row that scrolls, and the cursor goes up with the line.
        ScreenCase{"FortyColumnsMacroOnTheBottomRow",
                   AtBottom + "{F7}x",
                   {"--mode", "1"},
                   {{24, "C:\\>Dirx"}, {25, ""}},
                   "24,9 line"},
        // A shorter line leaves nothing of the one it replaces, on any row.
        ScreenCase{
            "CtrlYAfterEightyCharacters", AtTop + Times("a", 80) + "{Ctrl-Y}", {}, {{1, "C:\\>"}, {2, ""}}, "1,5 line"},
        ScreenCase{"RecallShortAfterLongThenEnter",
                   AtTop + "ver{Enter}echo " + Times("e", 99) + "{Enter}{Up}{Up}{Enter}",
                   {},
                   {{10, "C:\\>ver"}, {11, ""}, {12, "zu DOS Version 5.00"}},
                   "14,5 line"},
        // The line's last character went into the bottom right corner, scrolled
        // up to column 80 of the row above; blanking it wraps without a scroll.
        ScreenCase{"CtrlYAfterTheLineReachedTheBottomRightCorner",
                   AtBottom + Times("q", 76) + "{Ctrl-Y}",
                   {},
                   {{23, "C:\\>"}, {24, "C:\\>"}, {25, ""}},
                   "24,5 line"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zu::e2e
