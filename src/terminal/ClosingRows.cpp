#include "terminal/ClosingRows.hpp"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace zu::terminal {

using machine::Cell;
using machine::Video;

namespace {
bool IsBlank(Cell c) { return c.character == ' ' || c.character == 0 || c.character == 0xFF; }

bool RowIsBlank(const Video& v, int row) {
    for (int c = 0; c < v.Columns(); ++c)
        if (!IsBlank(v.CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(c)))) return false;
    return true;
}

bool RowChanged(const Video& v, const ScreenCopy& copy, int row) {
    for (int c = 0; c < v.Columns(); ++c)
        if (v.CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(c)).character != copy.At(row, c).character)
            return true;
    return false;
}

std::string RowText(const Video& v, int row, const Glyphs& glyphs) {
    int end = v.Columns();
    while (end > 0 && IsBlank(v.CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(end - 1)))) --end;
    std::string text;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (int c = 0; c < end; ++c) {
        wchar_t glyph = glyphs.For(v.CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(c)).character);
        std::size_t n = std::wcrtomb(bytes, glyph, &state);
        if (n == static_cast<std::size_t>(-1)) {
            text.push_back('?');
            state = {};
        } else {
            text.append(bytes, n);
        }
    }
    return text;
}
}  // namespace

void ScreenCopy::Take(const Video& video) {
    cells_.fill(Cell{});
    for (int r = 0; r < Video::Rows; ++r)
        for (int c = 0; c < video.Columns(); ++c)
            cells_[static_cast<std::size_t>(r * MaxColumns + c)] =
                video.CellAt(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c));
}

std::vector<std::string> ClosingRows(const Video& now, const ScreenCopy& atLastWait, const Glyphs& glyphs) {
    int row = std::min<int>(now.CursorRow(), Video::Rows - 1);
    if (row == now.CursorRow() && RowIsBlank(now, row)) --row;
    std::vector<std::string> rows;
    for (; row >= 0 && !RowIsBlank(now, row) && RowChanged(now, atLastWait, row); --row)
        rows.push_back(RowText(now, row, glyphs));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

}  // namespace zu::terminal
