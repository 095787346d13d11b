#include "meta/ListingPager.hpp"

#include "text/ControlCharacters.hpp"

namespace zu {

namespace {
constexpr std::string_view PressAnyKey = "Press any key to continue . . .";
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
}  // namespace

// A listing fits when the prompt after it still has the bottom row; a page
// leaves that row for the question.
ListingPager::ListingPager(MessageSink& out, Console* pages, int rows) : out_(out), pages_(pages), pageRows_(0) {
    int screenRows = pages == nullptr ? 0 : pages->PageRows();
    if (screenRows > 0 && rows >= screenRows) pageRows_ = screenRows - 1;
}

void ListingPager::Write(std::string_view text) {
    while (!text.empty() && !ended_) {
        if (pageRows_ > 0 && rowsOnPage_ == pageRows_) {
            ended_ = !PageGoesOn();
            rowsOnPage_ = 0;
            if (ended_) return;
        }
        std::size_t lineEnd = text.find(LineFeed);
        std::size_t taken = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        // A row ends "\n\r": the question must start in column 1.
        if (taken < text.size() && text[taken] == CarriageReturn) ++taken;
        WriteText(out_, text.substr(0, taken));
        if (lineEnd != std::string_view::npos) ++rowsOnPage_;
        text.remove_prefix(taken);
    }
}

bool ListingPager::PageGoesOn() {
    Console& screen = *pages_;
    WriteText(screen, PressAnyKey);
    std::uint8_t key = ReadKey(screen);
    if (key == 0) ReadKey(screen);  // the scan code of an extended key
    // The question goes; the listing, or the prompt, takes its row.
    WriteText(screen, "\r");
    ClearToRowEnd(screen);
    return key != control::Escape && key != control::CtrlC;
}

}  // namespace zu
