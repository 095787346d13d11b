#include "meta/ListingPager.hpp"

#include "text/ControlCharacters.hpp"

namespace zu {

namespace {
constexpr std::string_view PressAnyKey = "Press any key to continue . . .";
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

// The screen's width, as the cursor's video mode gives it.
int CurrentColumns(Console* console) {
    if (console == nullptr) return 0;
    console->Cursor();
    return console->ScreenColumns();
}

int PageRowsOf(const Console* console) {
    int rows = console == nullptr ? 0 : console->PageRows();
    return rows > 0 ? rows - 1 : 0;
}
}  // namespace

void RowCount::Add(std::string_view text) {
    for (char c : text) {
        if (c == LineFeed) {
            ++rows_;
        } else if (c == CarriageReturn) {
            column_ = 0;
        } else if (++column_ == columns_) {
            ++rows_;
            column_ = 0;
        }
    }
}

// A page leaves the bottom row for the question.
ListingPager::ListingPager(MessageSink& out, Console* pages, int rowsBefore, int rowsAfter)
    : out_(out),
      pages_(pages),
      columns_(CurrentColumns(pages)),
      pageRows_(PageRowsOf(pages)),
      rowsOnPage_(rowsBefore),
      rowsAfter_(rowsAfter) {}

// The last of the rows after may take the question's row.
void ListingPager::End() {
    if (pageRows_ > 0 && !ended_ && rowsOnPage_ + rowsAfter_ > pageRows_ + 1) PageGoesOn();
}

void ListingPager::Write(std::string_view text) {
    while (!text.empty() && !ended_) {
        std::size_t lineEnd = text.find(LineFeed);
        std::size_t taken = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        // A row ends "\n\r": the question must start in column 1.
        if (taken < text.size() && text[taken] == CarriageReturn) ++taken;
        RowCount line(columns_);
        line.Add(text.substr(0, taken));
        // A line that wraps is not cut by the question.
        if (pageRows_ > 0 && rowsOnPage_ > 0 && rowsOnPage_ + line.Rows() > pageRows_) {
            ended_ = !PageGoesOn();
            rowsOnPage_ = 0;
            if (ended_) return;
        }
        WriteText(out_, text.substr(0, taken));
        rowsOnPage_ += line.Rows();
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
