#pragma once
// A listing longer than the screen waits after each screenful, as DOS's
// DIR /P does: the virtual PC keeps nothing that scrolls off its top.
#include <cstdint>
#include <string_view>

#include "editor/Console.hpp"
#include "editor/MessageSink.hpp"

namespace zu {

// The screen rows that texts written from column 1 take: each line end is a
// row, and so is each row a line fills, as the teletype wraps it.
class RowCount {
public:
    explicit RowCount(int columns) : columns_(columns) {}
    void Add(std::string_view text);
    int Rows() const { return rows_; }

private:
    int columns_;
    int column_ = 0;
    int rows_ = 0;
};

// Rows are counted as the screen shows them, wrapped lines included. The rows
// before the listing (the line that asked for it) and after it (what follows
// on the screen, the next prompt) stay in sight with its first and last page:
// a listing that fits with them never waits.
class ListingPager {
public:
    // pages: the screen to wait on, if any; without one nothing waits.
    ListingPager(MessageSink& out, Console* pages, int rowsBefore, int rowsAfter);
    // Writes text unless the user ended the listing.
    void Write(std::string_view text);
    // After the last text: waits once more when the rows after would push
    // the last page's first row off the screen.
    void End();

private:
    // Waits for a key in place of the next row; false when it ends the listing.
    bool PageGoesOn();

    MessageSink& out_;
    Console* pages_;
    int columns_;
    int pageRows_;  // 0: nothing to wait on, or the console keeps what scrolls away
    int rowsOnPage_;
    int rowsAfter_;
    bool ended_ = false;
};

}  // namespace zu
