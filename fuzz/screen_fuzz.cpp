// Any program output, cut into reads and with resizes in between, through
// the marker filter into the screen model.
//
// The filter passes on every byte that is not a marker and reports each
// marker where it stood: its output and its markers put back together are
// the input, and neither depends on how the input was cut into reads (the
// same stream in one piece and a byte at a time gives the same). The model,
// after each read and each resize, has its cursor on the screen and every row
// well formed (a wide character's left half, width 2, always followed by its
// right half, width 0, and no right half alone); the rows read back as valid
// UTF-8, and a second model fed the same bytes in pieces, with the same
// resizes, shows the same cells (the first passes over lines that scroll
// away within a read, the second never can). The pieces begin only at ASCII bytes:
// libvterm puts a combining mark that begins a read after a character in the
// last column on the next row instead of joining it to the character.
//
// The first two bytes are the rows and columns. Then each byte below 0xF0
// is the length of a read whose bytes follow; 0xF0 and above is a resize to
// the size of the next two bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzKit.hpp"
#include "screen/MarkFilter.hpp"
#include "screen/ScreenModel.hpp"

namespace {

using namespace zu::screen;
using zu::fuzz::ByteStream;
using zu::fuzz::Require;

constexpr std::uint8_t FirstResize = 0xF0;
constexpr int MostRows = 60;
constexpr int MostColumns = 200;

int RowsFrom(std::uint8_t b) { return 1 + b % MostRows; }
int ColumnsFrom(std::uint8_t b) { return 1 + b % MostColumns; }

struct Event {
    bool isMark = false;
    std::string bytes;  // ordinary bytes, or the payload of a private marker
    MarkKind kind = MarkKind::Private;
    int status = 0;
    bool operator==(const Event&) const = default;
};

// Adjacent runs of ordinary bytes are merged, so that the cuts do not show.
class EventLog {
public:
    // Returns the ordinary bytes of the chunk.
    std::string Feed(MarkFilter& filter, std::string_view chunk) {
        std::string ordinary;
        filter.Feed(
            chunk,
            [&](std::string_view bytes) {
                AddBytes(bytes);
                ordinary += bytes;
            },
            [this](const Mark& mark) { AddMark(mark); });
        return ordinary;
    }
    const std::vector<Event>& Events() const { return events_; }

private:
    void AddBytes(std::string_view bytes) {
        Require(!bytes.empty(), "the filter passed on an empty run");
        if (events_.empty() || events_.back().isMark) events_.push_back({});
        events_.back().bytes += bytes;
    }
    void AddMark(const Mark& mark) {
        events_.push_back({true, std::string(mark.kind == MarkKind::Private ? mark.payload : std::string_view()),
                           mark.kind, mark.status});
    }
    std::vector<Event> events_;
};

bool StartsWithAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() >= at && text.substr(at).starts_with(prefix);
}

// Takes one marker's bytes from the input: its introducer, what the event
// says of it, and BEL or ST after the body.
std::size_t SkipMarker(std::string_view input, std::size_t at, const Event& mark) {
    if (mark.kind == MarkKind::Private) {
        const std::string introducer = "\x1b]6973;" + mark.bytes;
        Require(StartsWithAt(input, at, introducer), "a private marker that was not in the input");
        at += introducer.size();
    } else {
        const std::string introducer = std::string("\x1b]133;") + static_cast<char>('A' + static_cast<int>(mark.kind));
        Require(StartsWithAt(input, at, introducer), "a prompt marker that was not in the input");
        at = input.find_first_of("\a\x1b", at + introducer.size());
        Require(at != std::string_view::npos, "a prompt marker without its end");
    }
    if (StartsWithAt(input, at, "\a")) return at + 1;
    Require(StartsWithAt(input, at, "\x1b\\"), "a marker ended by neither BEL nor ST");
    return at + 2;
}

void CheckReassembles(std::string_view input, const EventLog& log, const MarkFilter& filter) {
    std::size_t at = 0;
    for (const Event& e : log.Events()) {
        if (e.isMark) {
            at = SkipMarker(input, at, e);
        } else {
            Require(StartsWithAt(input, at, e.bytes), "ordinary bytes that differ from the input");
            at += e.bytes.size();
        }
    }
    Require(at + filter.Pending() == input.size(), "bytes lost between the input and the filter's output");
    Require(filter.Pending() == 0 || input[at] == '\x1b', "a held-back tail that does not start with ESC");
    Require(filter.Pending() < MarkFilter::MaxMarkerBytes, "more held back than a marker may have");
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void CheckModel(const ScreenModel& model) {
    const Position cursor = model.Cursor();
    Require(cursor.row >= 0 && cursor.row < model.Rows() && cursor.column >= 0 && cursor.column < model.Columns(),
            "the cursor is off the screen");
    for (int row = 0; row < model.Rows(); ++row) {
        for (int column = 0; column < model.Columns(); ++column) {
            const int width = model.At(row, column).width;
            Require(width <= 2, "a cell wider than two");
            if (width == 2)
                Require(column + 1 < model.Columns() && model.At(row, column + 1).width == 0,
                        "a wide character without its right half");
            if (width == 0)
                Require(column > 0 && model.At(row, column - 1).width == 2, "a right half without its left half");
        }
    }
}

// Cut before every ASCII byte, each piece drawn before the next comes (the
// model holds what it is fed until it is looked at), so that no piece holds
// lines enough to be passed over as scrolled away.
void FeedInPieces(ScreenModel& model, std::string_view bytes) {
    std::size_t start = 0;
    for (std::size_t at = 1; at <= bytes.size(); ++at) {
        if (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80) continue;
        model.Feed(bytes.substr(start, at - start));
        (void)model.Cursor();
        start = at;
    }
}

void CheckSameCells(const ScreenModel& a, const ScreenModel& b) {
    Require(a.Rows() == b.Rows() && a.Columns() == b.Columns(), "the two models differ in size");
    Require(a.Cursor() == b.Cursor(), "the cursor depends on how the reads were cut");
    for (int row = 0; row < a.Rows(); ++row)
        for (int column = 0; column < a.Columns(); ++column)
            Require(a.At(row, column) == b.At(row, column), "a cell depends on how the reads were cut");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteStream in(data, size);
    const int rows = RowsFrom(in.Next());
    const int columns = ColumnsFrom(in.Next());
    ScreenModel model(rows, columns);
    ScreenModel inPieces(rows, columns);
    MarkFilter filter;
    EventLog log;
    std::string input;
    while (!in.Empty()) {
        const std::uint8_t op = in.Next();
        if (op >= FirstResize) {
            const int newRows = RowsFrom(in.Next());
            const int newColumns = ColumnsFrom(in.Next());
            model.Resize(newRows, newColumns);
            inPieces.Resize(newRows, newColumns);
        } else {
            std::string chunk;
            for (int i = 0; i < op && !in.Empty(); ++i) chunk.push_back(static_cast<char>(in.Next()));
            input += chunk;
            const std::string ordinary = log.Feed(filter, chunk);
            model.Feed(ordinary);
            FeedInPieces(inPieces, ordinary);
        }
        CheckModel(model);
    }
    CheckSameCells(model, inPieces);
    for (int row = 0; row < model.Rows(); ++row)
        Require(IsValidUtf8(model.RowText(row)), "a row that is not valid UTF-8");
    Require(IsValidUtf8(model.TextBetween({0, 0}, {model.Rows(), 0})), "the screen's text is not valid UTF-8");

    CheckReassembles(input, log, filter);
    MarkFilter whole;
    EventLog wholeLog;
    wholeLog.Feed(whole, input);
    Require(wholeLog.Events() == log.Events() && whole.Pending() == filter.Pending(),
            "the filter's output depends on the reads");
    MarkFilter single;
    EventLog singleLog;
    for (char byte : input) singleLog.Feed(single, std::string_view(&byte, 1));
    Require(singleLog.Events() == log.Events() && single.Pending() == filter.Pending(),
            "the filter's output depends on the reads");
    return 0;
}
