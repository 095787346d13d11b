#include "correction/FailureDetection.hpp"

#include <array>

namespace zu {

namespace {
// The scan assumes a 25-row screen whatever the mode says.
constexpr std::uint8_t ScannedRows = 25;
constexpr std::uint8_t RowTextColumns = 24;
static_assert(RowTextColumns <= Word::capacity);
// A plain prompt stands on the row below the message's own line feed.
constexpr std::uint8_t PlainPromptDistance = 2;
// DOS 5's questions that are read as lines.
constexpr std::string_view InterpreterQuestions[] = {"Enter new date (mm-dd-yy): ", "Enter new time: "};

bool CellsShow(Console& console, ScreenPos start, std::string_view text) {
    std::array<std::uint8_t, 80> cells;
    auto count = static_cast<std::uint8_t>(text.size() < cells.size() ? text.size() : cells.size());
    console.ReadCharacters(start, count, cells.data());
    return std::string_view(reinterpret_cast<const char*>(cells.data()), count) == text.substr(0, count);
}

bool RowShowsFailure(Console& console, std::uint8_t row) { return ReadScreenRow(console, row) == FailureMessage; }

bool Found(std::uint8_t row, ScreenPos& errorPosition) {
    errorPosition = MakeScreenPos(row, 1);
    return true;
}
}  // namespace

Word ReadScreenRow(Console& console, std::uint8_t row) {
    ScreenPos saved = GetCursor(console);
    std::array<std::uint8_t, RowTextColumns> cells;
    console.ReadCharacters(MakeScreenPos(row, 1), RowTextColumns, cells.data());
    SetCursor(console, saved);
    return Word(std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()));
}

bool AtInterpreterQuestion(Console& console) {
    ScreenPos saved = GetCursor(console);
    std::size_t before = ColumnOf(saved) - 1u;  // cells left of the cursor
    bool asked = false;
    for (std::string_view question : InterpreterQuestions) {
        if (asked || before < question.size()) continue;
        auto start = static_cast<std::uint8_t>(before - question.size() + 1);
        asked = CellsShow(console, MakeScreenPos(RowOf(saved), start), question);
    }
    SetCursor(console, saved);
    return asked;
}

std::uint8_t LastRowOfTypedLine(Console& console, ScreenPos typedAt, const Line& shown) {
    ScreenPos saved = GetCursor(console);
    std::size_t columns = console.ScreenColumns();
    std::size_t column = ColumnOf(typedAt);
    std::size_t firstRowCells = column <= columns ? columns - column + 1 : 0;
    BoundedString<80> firstRow(shown.View().substr(0, firstRowCells));
    // A line that ends on its first row has a blank after it: "dir" is not "dirt".
    if (shown.Length() < firstRowCells) firstRow.Append(' ');
    std::uint8_t found = 0;
    // Output only ever scrolls the line up: the nearest match above is the line.
    for (std::uint8_t row = RowOf(typedAt); row >= 1 && found == 0; --row)
        if (CellsShow(console, MakeScreenPos(row, ColumnOf(typedAt)), firstRow.View())) found = row;
    SetCursor(console, saved);
    if (found == 0 || shown.Empty()) return found;
    return static_cast<std::uint8_t>(found + (column - 1 + shown.Length() - 1) / columns);
}

bool DetectFailure(Console& console, bool promptIsPlain, ScreenPos& errorPosition) {
    if (promptIsPlain) {
        std::uint8_t cursorRow = CursorRow(console);
        // On rows 1 and 2 there is no row two above to hold the message.
        if (cursorRow <= PlainPromptDistance) return false;
        auto row = static_cast<std::uint8_t>(cursorRow - PlainPromptDistance);
        return RowShowsFailure(console, row) && Found(row, errorPosition);
    }
    for (std::uint8_t row = ScannedRows; row >= 1; --row) {
        if (RowShowsFailure(console, row)) return Found(row, errorPosition);
    }
    return false;
}

}  // namespace zu
