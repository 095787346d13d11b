/*
 * Plays terminal output onto a grid of cells and reads text back from it as UTF-8. Feed is a state
 * machine that sends characters to Put, line feeds to LineFeed and finished CSI sequences to Csi.
 * Its state lives in members, so a sequence or a multibyte character may be split between calls.
 */
#include "screen/ScreenModel.hpp"
#include <algorithm>
#include <cstdlib>
namespace zu::screen {
namespace {
// The lead byte carries the top bits and each following byte six more: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) put(cp);
    else if (cp < 0x800) { put(0xC0 | (cp >> 6)); put(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { put(0xE0 | (cp >> 12)); put(0x80 | ((cp >> 6) & 0x3F)); put(0x80 | (cp & 0x3F)); }
    else { put(0xF0 | (cp >> 18)); put(0x80 | ((cp >> 12) & 0x3F)); put(0x80 | ((cp >> 6) & 0x3F)); put(0x80 | (cp & 0x3F)); }
}
}
void ScreenModel::LineFeed() {
    if (cursor_.row + 1 < rows_) { ++cursor_.row; return; }
    // On the last row the cursor stays and the grid moves: the top row's cells go, and resize adds
    // a blank row at the bottom.
    grid_.erase(grid_.begin(), grid_.begin() + columns_);
    grid_.resize(static_cast<std::size_t>(rows_ * columns_));
}
void ScreenModel::Put(char32_t c) {
    // Wrapping waits for the next character. With 80 columns the 80th leaves the cursor at column
    // 79, and the 81st starts the next row; wrapping at once would scroll a screen whose last cell
    // was just filled.
    if (pendingWrap_) { pendingWrap_ = false; cursor_.column = 0; LineFeed(); }
    Cell& cell = CellAt(cursor_.row, cursor_.column);
    cell = Cell{}; cell.chars[0] = c;
    if (cursor_.column + 1 < columns_) ++cursor_.column; else pendingWrap_ = true;
}
void ScreenModel::Csi(char final) {
    // atoi stops at the semicolon, so "5;10" gives n 5 and m 10. Without numbers n is 0, which the
    // moves raise to 1, and m is 1.
    int n = params_.empty() ? 0 : std::atoi(params_.c_str() + (params_[0] == '?' ? 1 : 0));
    int m = 1; auto semi = params_.find(';'); if (semi != std::string::npos) m = std::atoi(params_.c_str() + semi + 1);
    pendingWrap_ = false;
    switch (final) {
    case 'A': cursor_.row = std::max(0, cursor_.row - std::max(n, 1)); break;
    case 'B': cursor_.row = std::min(rows_ - 1, cursor_.row + std::max(n, 1)); break;
    case 'C': cursor_.column = std::min(columns_ - 1, cursor_.column + std::max(n, 1)); break;
    case 'D': cursor_.column = std::max(0, cursor_.column - std::max(n, 1)); break;
    case 'G': cursor_.column = std::clamp(std::max(n, 1) - 1, 0, columns_ - 1); break;
    // Parameters count from 1 and the grid from 0: "5;10" goes to row 4, column 9.
    case 'H': cursor_.row = std::clamp(std::max(n, 1) - 1, 0, rows_ - 1); cursor_.column = std::clamp(m - 1, 0, columns_ - 1); break;
    case 'K': for (int c = cursor_.column; c < columns_; ++c) CellAt(cursor_.row, c) = Cell{}; break;
    case 'J': for (int c = cursor_.column; c < columns_; ++c) CellAt(cursor_.row, c) = Cell{};
              for (int r = cursor_.row + 1; r < rows_; ++r) for (int c = 0; c < columns_; ++c) CellAt(r, c) = Cell{}; break;
    case 'l': if (params_ == "?25") visible_ = false; break;
    case 'h': if (params_ == "?25") visible_ = true; break;
    default: break;
    }
}
void ScreenModel::Feed(std::string_view bytes) {
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (state_ == 1) { if (b == '[') { state_ = 2; params_.clear(); } else if (b == ']') state_ = 3; else state_ = 0; continue; }
        // A byte from 0x40 to 0x7E ends the sequence; digits, semicolons and '?' before it collect
        // in params_.
        if (state_ == 2) { if (b >= 0x40 && b <= 0x7E) { Csi(static_cast<char>(b)); state_ = 0; } else params_.push_back(ch); continue; }
        if (state_ == 3) { if (b == 7 || b == '\\') state_ = 0; continue; }
        // Each byte adds six bits: E2 82 AC runs through 0x2 and 0x82 to 0x20AC, and is put only
        // when need_ reaches 0.
        if (need_ > 0) { cp_ = (cp_ << 6) | (b & 0x3F); if (--need_ == 0) Put(cp_); continue; }
        if (b == 0x1b) state_ = 1;
        else if (b == '\r') { cursor_.column = 0; pendingWrap_ = false; }
        else if (b == '\n') { LineFeed(); pendingWrap_ = false; }
        else if (b == '\b') { if (cursor_.column > 0) --cursor_.column; pendingWrap_ = false; }
        else if (b >= 0xF0) { cp_ = b & 7; need_ = 3; }
        else if (b >= 0xE0) { cp_ = b & 15; need_ = 2; }
        else if (b >= 0xC0) { cp_ = b & 31; need_ = 1; }
        else if (b >= 0x20 && b != 0x7F) Put(b);
    }
}
// kept is the length after the last nonblank character, so trailing blanks are cut while gaps
// inside the row become spaces.
std::string ScreenModel::RowText(int row) const {
    std::string s; std::size_t kept = 0;
    for (int c = 0; c < columns_; ++c) { char32_t ch = At(row, c).chars[0]; AppendUtf8(s, ch == 0 ? U' ' : ch); if (ch != 0 && ch != U' ') kept = s.size(); }
    s.resize(kept); return s;
}
// Includes from and excludes to. Rows join without a line break and keep trailing blanks: in 10
// columns, {0,2} to {1,3} gives 8 + 3 characters.
std::string ScreenModel::TextBetween(Position from, Position to) const {
    std::string s;
    for (int r = from.row; r <= to.row && r < rows_; ++r)
        for (int c = (r == from.row ? from.column : 0); c < (r == to.row ? to.column : columns_); ++c) { char32_t ch = At(r, c).chars[0]; AppendUtf8(s, ch == 0 ? U' ' : ch); }
    return s;
}
}  // namespace zu::screen
