#include "terminal/ExitText.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace zu::terminal {

using machine::Cell;
using machine::Video;

namespace {
bool IsBlank(Cell c) { return c.character == ' ' || c.character == 0 || c.character == 0xFF; }

bool RowIsBlank(const TextScreen& v, int row) {
    for (int c = 0; c < v.Columns(); ++c)
        if (!IsBlank(v.At(row, c))) return false;
    return true;
}

bool RowChanged(const TextScreen& v, const ScreenCopy& copy, int row) {
    for (int c = 0; c < v.Columns(); ++c)
        if (v.At(row, c).character != copy.CharacterAt(row, c)) return true;
    return false;
}

std::string RowText(const TextScreen& v, int row, const Glyphs& glyphs) {
    int end = v.Columns();
    while (end > 0 && IsBlank(v.At(row, end - 1))) --end;
    std::string text;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (int c = 0; c < end; ++c) {
        wchar_t glyph = glyphs.For(v.At(row, c).character);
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

void ScreenCopy::Take(const TextScreen& screen) {
    // At full width the copy has the layout of video memory: one run.
    const std::uint8_t* all = screen.Columns() == MaxColumns ? screen.Rows(0, Video::Rows) : nullptr;
    if (all != nullptr) {
        std::memcpy(bytes_.data(), all, bytes_.size());
        return;
    }
    for (int r = 0; r < Video::Rows; ++r) {
        const std::uint8_t* row = screen.Row(r);
        if (row == nullptr) continue;
        std::memcpy(&bytes_[static_cast<std::size_t>(r * MaxColumns * TextScreen::BytesPerCell)], row,
                    static_cast<std::size_t>(screen.RowBytes()));
    }
}

std::vector<std::string> ExitTextRows(const TextScreen& now, const ScreenCopy& atLastWait, const Glyphs& glyphs) {
    int cursorRow = now.Video().CursorRow();
    int row = std::min<int>(cursorRow, Video::Rows - 1);
    if (row == cursorRow && RowIsBlank(now, row)) --row;
    std::vector<std::string> rows;
    for (; row >= 0 && !RowIsBlank(now, row) && RowChanged(now, atLastWait, row); --row)
        rows.push_back(RowText(now, row, glyphs));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

}  // namespace zu::terminal
