#pragma once
// A listing longer than the screen waits after each screenful, as DOS's
// DIR /P does: the virtual PC keeps nothing that scrolls off its top.
#include <cstdint>
#include <string_view>

#include "editor/Console.hpp"
#include "editor/MessageSink.hpp"

namespace zu {

class ListingPager {
public:
    // rows: the line ends the whole listing will write; pages: the screen to
    // wait on, if any.
    ListingPager(MessageSink& out, Console* pages, int rows);
    // Writes text unless the user ended the listing; each of its line ends is a row.
    void Write(std::string_view text);

private:
    // Waits for a key in place of the next row; false when it ends the listing.
    bool PageGoesOn();

    MessageSink& out_;
    Console* pages_;
    int pageRows_;  // 0: the listing fits, or the console keeps what scrolls away
    int rowsOnPage_ = 0;
    bool ended_ = false;
};

}  // namespace zu
