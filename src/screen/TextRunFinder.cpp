#include "screen/TextRunFinder.hpp"

#include <vterm.h>

#include <cstdint>

#include "screen/AsciiWords.hpp"

namespace zu::screen {
namespace {

// How many bytes from the start are printable ASCII, eight at a time while
// all eight are: none below 0x20, none with the high bit, none DEL.
std::size_t PrintableAsciiLength(const char* bytes, std::size_t length) {
    std::size_t at = 0;
    for (std::uint64_t word; at + sizeof word <= length; at += sizeof word) {
        word = WordAt(bytes + at);
        if (HasControlOrDelete(word) || (word & HighBits) != 0) break;
    }
    while (at < length && IsPrintableAscii(bytes[at])) ++at;
    return at;
}

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

constexpr unsigned char ShiftOut = 0x0E, ShiftIn = 0x0F;
constexpr unsigned char SingleShift2 = 0x8E, SingleShift3 = 0x8F;  // ESC N and ESC O reach here as these
constexpr long InsertMode = 4;
constexpr long LeftRightMarginMode = 69;
constexpr char SetScrollingRegion = 'r';  // DECSTBM, without a leader

long GivenOrZero(const long args[], int count, int at) {
    return at < count && !CSI_ARG_IS_MISSING(args[at]) ? CSI_ARG(args[at]) : 0;
}

// Which of the sets the intermediate designates into, or -1.
int DesignatedSet(char intermediate, std::string_view intermediates) {
    const std::size_t at = intermediates.find(intermediate);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool HasArgument(const long args[], int count, long value) {
    for (int i = 0; i < count; ++i)
        if (CSI_ARG(args[i]) == value) return true;
    return false;
}

}  // namespace

struct TextRunFinderCallbacks {
    static TextRunFinder& Runs(void* user) { return *static_cast<TextRunFinder*>(user); }

    // libvterm offers the rest of the input; this takes one run of ASCII, or
    // of characters beyond it, and is called again for what follows.
    static int Text(const char* bytes, std::size_t length, void* user) {
        TextRunFinder& runs = Runs(user);
        std::size_t taken = 0;
        if (IsPrintableAscii(bytes[0])) {
            taken = PrintableAsciiLength(bytes, length);
            runs.runs_.push_back(
                {static_cast<std::size_t>(bytes - runs.start_), taken, runs.Plain(), bytes == runs.beyondAsciiEnd_});
        } else {
            while (taken < length && static_cast<unsigned char>(bytes[taken]) >= 0x80) ++taken;
            runs.beyondAsciiEnd_ = bytes + taken;
        }
        runs.singleShift_ = false;
        return static_cast<int>(taken == 0 ? 1 : taken);
    }

    static int Control(unsigned char control, void* user) {
        TextRunFinder& runs = Runs(user);
        if (control == ShiftOut) runs.shifted_ = 1;
        if (control == ShiftIn) runs.shifted_ = 0;
        if (control == SingleShift2 || control == SingleShift3) runs.singleShift_ = true;
        return 1;
    }

    static int Escape(const char* bytes, std::size_t length, void* user) {
        TextRunFinder& runs = Runs(user);
        const char first = bytes[0];
        if (length == 1 && first == 'c') runs.Reset();  // RIS
        if (length == 1 && first == 'n') runs.shifted_ = 2;
        if (length == 1 && first == 'o') runs.shifted_ = 3;
        if (first == '#') runs.doubleWidth_ = true;
        if (const int set = DesignatedSet(first, "()*+"); set >= 0)
            runs.asciiSets_[set] = length == 2 && bytes[1] == 'B';
        if (const int set = DesignatedSet(first, "-./"); set >= 0) runs.asciiSets_[1 + set] = false;  // sets of 96
        return 1;
    }

    // Any mode set that might be insert mode or the margins' counts as set;
    // only the exact reset clears it.
    static int Csi(const char* leader, const long args[], int count, const char* intermediates, char command,
                   void* user) {
        TextRunFinder& runs = Runs(user);
        if (command == SetScrollingRegion && IsEmpty(leader) && IsEmpty(intermediates)) {
            runs.regionTop_ = GivenOrZero(args, count, 0);
            runs.regionBottom_ = GivenOrZero(args, count, 1);
        }
        if (command != 'h' && command != 'l') return 1;
        const bool set = command == 'h';
        const bool exact = IsEmpty(intermediates) && count > 0;
        if (set) {
            runs.insert_ = runs.insert_ || HasArgument(args, count, InsertMode);
            runs.margins_ = runs.margins_ || HasArgument(args, count, LeftRightMarginMode);
        } else if (exact && IsEmpty(leader) && CSI_ARG(args[0]) == InsertMode) {
            runs.insert_ = false;
        } else if (exact && leader != nullptr && std::strcmp(leader, "?") == 0 &&
                   CSI_ARG(args[0]) == LeftRightMarginMode) {
            runs.margins_ = false;
        }
        return 1;
    }

    static constexpr VTermParserCallbacks Table{
        .text = Text,
        .control = Control,
        .escape = Escape,
        .csi = Csi,
        .osc = nullptr,
        .dcs = nullptr,
        .resize = nullptr,
    };
};

TextRunFinder::TextRunFinder() : parser_(vterm_new(1, 1)) {
    vterm_set_utf8(parser_.get(), 1);
    vterm_parser_set_callbacks(parser_.get(), &TextRunFinderCallbacks::Table, this);
    Reset();
}

TextRunFinder::~TextRunFinder() = default;

void TextRunFinder::Reset() {
    asciiSets_.fill(true);
    shifted_ = 0;
    singleShift_ = insert_ = margins_ = doubleWidth_ = false;
    regionTop_ = regionBottom_ = 0;
}

// A region that covers every row is none; one that does not, or that
// libvterm would find wrong and drop, counts as set.
bool TextRunFinder::WholeScreenScrolls(int rows) const {
    return Plain() && regionTop_ <= 1 && (regionBottom_ == 0 || regionBottom_ >= rows);
}

const std::vector<TextRun>& TextRunFinder::Find(std::string_view bytes) {
    runs_.clear();
    start_ = bytes.data();
    beyondAsciiEnd_ = nullptr;
    if (!bytes.empty()) vterm_input_write(parser_.get(), bytes.data(), bytes.size());
    return runs_;
}

}  // namespace zu::screen
