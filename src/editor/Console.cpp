#include "editor/Console.hpp"

namespace zu {

int RowsScrolledWriting(Console& console, ScreenPos start, std::uint16_t cells) {
    ScreenPos end = console.Cursor();
    int unscrolledRow = RowOf(start) + (ColumnOf(start) - 1 + cells) / console.ScreenColumns();
    int scrolled = unscrolledRow - RowOf(end);
    return scrolled > 0 ? scrolled : 0;
}

}  // namespace zu
