#include "interpreter/ProgramIo.hpp"

#include "interpreter/DataArea.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint8_t TailEnd = 13;
constexpr std::uint16_t LongestTail = 127;
constexpr unsigned ScreenRows = 25;
constexpr unsigned PageRows = ScreenRows - 1;
constexpr std::size_t TabStop = 8;

// One that fills its last row exactly leaves the cursor on the next before
// its line end moves it again.
unsigned RowsOf(std::string_view line, std::size_t columns) {
    std::size_t width = 0;
    for (char c : line) width = c == '\t' ? (width / TabStop + 1) * TabStop : width + 1;
    return static_cast<unsigned>(width / columns + 1);
}
}  // namespace

bool ScreenPage::Overflows(std::string_view line) {
    unsigned rows = RowsOf(line, columns_);
    bool overflows = shown_ > 0 && shown_ + rows > PageRows;
    shown_ = (overflows ? 0 : shown_) + rows;
    return overflows;
}

std::string CommandTail(const DosCalls& dos) {
    std::uint8_t length = dos.Bus().Read8({dos.Psp(), pc::psp::TailCount});
    std::string tail;
    for (std::uint16_t i = 0; i < length && i < LongestTail; ++i) {
        std::uint8_t c = dos.Bus().Read8({dos.Psp(), static_cast<std::uint16_t>(pc::psp::TailText + i)});
        if (c == TailEnd) break;
        tail.push_back(static_cast<char>(c));
    }
    return tail;
}

std::string ReadText(DosCalls& dos, std::uint16_t handle) {
    std::string text;
    for (;;) {
        DosResult read = dos.Read(handle, area::TransferBytes);
        if (!read.ok || read.value == 0) break;
        std::uint16_t kept = dos.TextBytes(read.value);
        for (std::uint16_t i = 0; i < kept; ++i)
            text.push_back(
                static_cast<char>(dos.Bus().Read8(dos.Data(static_cast<std::uint16_t>(area::Transfer + i)))));
        if (kept < read.value) break;
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace zu::interpreter
