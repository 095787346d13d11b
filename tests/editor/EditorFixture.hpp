#pragma once
// A machine, its console and an edit line placed on the screen, with the check
// that the screen shows the line from its start and the cursor stands on the
// cell of character `cursor`.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/Console.hpp"
#include "editor/ApplyEditCommand.hpp"
#include "editor/EditLine.hpp"
#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace zu::test {

// A key as the line-input driver hands it over: a character, or 0 and a scan code.
struct EditKey {
    std::uint8_t character;
    std::uint8_t scan = 0;
};
inline constexpr EditKey LeftKey{0, 75}, RightKey{0, 77}, WordLeftKey{0, 115}, WordRightKey{0, 116};
inline constexpr EditKey HomeKey{0, 71}, EndKey{0, 79}, CtrlEndKey{0, 117}, DelKey{0, 83}, InsKey{0, 82};
inline constexpr EditKey BackspaceKey{8}, CtrlTKey{20}, CtrlYKey{25};
constexpr EditKey Char(char c) { return {static_cast<std::uint8_t>(c)}; }

// The key as the driver binds and applies it; the editing tests press no
// recall keys, so an empty history and macro table stand in for zu's.
inline void Press(Console& c, EditLine& e, EditKey key) {
    CommandHistory history;
    MacroTable macros;
    ApplyEditCommand(c, e, {history, macros}, CommandForKey(key.character, key.scan), key.character, key.scan);
}

// Parameterised cases are named after their name field.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

inline std::string Text(const EditLine& e) { return std::string(e.text.View()); }

class EditorFixture {
public:
    explicit EditorFixture(std::uint8_t videoMode = 3) : m(videoMode), c(m.platform()) {}

    // Starts an empty line at (row, column), as a request does.
    void Begin(int row, int column, std::uint8_t maxLength = 128) {
        m.PutCursor(row, column);
        startRow = row;
        startColumn = column;
        StartLine(e, maxLength);
    }
    // Starts a line already showing text, with the cursor on character cursor.
    void BeginWith(int row, int column, std::string_view text, int cursor, std::uint8_t maxLength = 128) {
        Begin(row, column, maxLength);
        WriteText(c, text);
        e.text = text;
        e.cursor = static_cast<std::uint8_t>(e.text.Length() + 1);
        while (e.cursor > cursor) MoveLeft(c, e);
    }
    // The screen scrolled up by rows: the line now begins higher up.
    void Scrolled(int rows = 1) { startRow -= rows; }

    // Rows and columns from 1 of the cell of character i (1 = the line's first).
    std::pair<int, int> CellOf(int i) {
        int columns = m.screen().Columns();
        int offset = startColumn - 1 + i - 1;
        return {startRow + offset / columns, offset % columns + 1};
    }

    ::testing::AssertionResult ShowsLine() {
        for (int i = 1; i <= static_cast<int>(e.text.Length()); ++i) {
            auto [row, column] = CellOf(i);
            std::uint8_t want =
                e.text.At(static_cast<std::size_t>(i)) == 0xFF ? ' ' : e.text.At(static_cast<std::size_t>(i));
            std::uint8_t shown =
                m.screen().CellAt(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1)).character;
            if (shown != want) {
                return ::testing::AssertionFailure() << "character " << i << " of \"" << Text(e) << "\" at row " << row
                                                     << " column " << column << " shows '" << char(shown) << "'";
            }
        }
        auto [row, column] = CellOf(e.cursor);
        if (m.CursorRow() != row || m.CursorColumn() != column) {
            return ::testing::AssertionFailure()
                   << "cursor " << int(e.cursor) << " of \"" << Text(e) << "\" should stand at " << row << "," << column
                   << " but stands at " << m.CursorRow() << "," << m.CursorColumn();
        }
        return ::testing::AssertionSuccess();
    }

    TestMachine m;
    PcConsole c;
    EditLine e;
    int startRow = 1;
    int startColumn = 1;
};

}  // namespace zu::test
