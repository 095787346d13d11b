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
