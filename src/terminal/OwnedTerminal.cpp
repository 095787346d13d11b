#include "terminal/OwnedTerminal.hpp"

#include <cstdlib>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal/Curses.hpp"
#include "terminal/RawModes.hpp"
#include "terminal/Terminfo.hpp"
#include "terminal/TerminfoEntry.hpp"
#include "terminal/WriteAll.hpp"

namespace zu::terminal {

namespace {
constexpr int FallbackRows = 24;
constexpr int FallbackColumns = 80;

// The alternate screen, and the cursor keys sending what the terminfo entry
// says. The numeric keypad types digits and signs, as a PC's does with Num
// Lock on: where the entry's smkx switches the keypad to its application
// mode (VT100's DECKPAM), DECKPNM switches it back.
std::string EnterBytes() {
    constexpr std::string_view ApplicationKeypad = "\x1b=";
    constexpr std::string_view NumericKeypad = "\x1b>";
    std::string keypad = CapabilityText("smkx");
    if (keypad.find(ApplicationKeypad) != std::string::npos) keypad += NumericKeypad;
    return CapabilityText("smcup") + keypad;
}

// The terminal's size from the kernel, else from its terminfo entry.
void ReadSize(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
        return;
    }
    rows = tigetnum("lines") > 0 ? tigetnum("lines") : FallbackRows;
    columns = tigetnum("cols") > 0 ? tigetnum("cols") : FallbackColumns;
}
}  // namespace

std::unique_ptr<OwnedTerminal> OwnedTerminal::Open(const char* termName, FILE* output, FILE* input) {
    if (!LoadTerminfoEntry(termName, fileno(output))) return nullptr;
    // The screen is drawn by cursor moves; a terminal without them shows a mess.
    if (CapabilityText("cup").empty()) {
        ReleaseTerminfoEntry();
        return nullptr;
    }
    std::optional<termios> saved;
    termios modes{};
    if (tcgetattr(fileno(input), &modes) == 0) saved = modes;
    std::unique_ptr<OwnedTerminal> session(new OwnedTerminal(output, input, saved));
    session->Configure(termName != nullptr ? termName : std::getenv("TERM"));
    return session;
}

OwnedTerminal::OwnedTerminal(FILE* output, FILE* input, std::optional<termios> saved)
    : outputFd_(fileno(output)), inputFd_(fileno(input)), savedModes_(saved) {}

OwnedTerminal::~OwnedTerminal() {
    Close();
    ReleaseTerminfoEntry();
}

void OwnedTerminal::Configure(const char* termName) {
    EnterRawModes();
    shapes_ = CursorShapes::ForTerminal(termName);
    reader_ = std::make_unique<KeyReader>(inputFd_, KeyDecoder::ForCurrentTerminal());
    renderer_ = std::make_unique<Renderer>(outputFd_, Terminfo::Current(), shapes_, LocaleIsUtf8());
    enterBytes_ = EnterBytes();
    leaveBytes_ = CapabilityText("rmkx") + CapabilityText("rmcup");
    resetBytes_ = BuildResetBytes();
    WriteAll(outputFd_, enterBytes_);
    Resize();
}

// Every byte as typed, at once: no line editing, echo, signals from keys,
// flow control or carriage-return translation either way.
void OwnedTerminal::EnterRawModes() const {
    if (!savedModes_) return;
    termios raw = RawKeyModes(*savedModes_);
    raw.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    tcsetattr(inputFd_, TCSADRAIN, &raw);
}

std::string OwnedTerminal::BuildResetBytes() const {
    std::string bytes;
    for (const char* cap : {"sgr0", "op", "cnorm"}) bytes += CapabilityText(cap);
    return bytes + shapes_.restore + leaveBytes_;
}

void OwnedTerminal::TakeAgain() {
    EnterRawModes();
    WriteAll(outputFd_, enterBytes_);
}

void OwnedTerminal::Resize() {
    int rows = 0;
    int columns = 0;
    ReadSize(outputFd_, rows, columns);
    renderer_->SetSize(rows, columns);
}

void OwnedTerminal::Close() {
    if (closed_) return;
    closed_ = true;
    std::string bytes = renderer_->CursorBack() + CapabilityText("sgr0") + CapabilityText("op");
    // Without an alternate screen the user's prompt comes back on the last row.
    if (CapabilityText("smcup").empty()) {
        int rows = 0;
        int columns = 0;
        ReadSize(outputFd_, rows, columns);
        bytes += Terminfo::Current().Goto(rows - 1, 0);
    }
    WriteAll(outputFd_, bytes + leaveBytes_);
    if (savedModes_) tcsetattr(inputFd_, TCSADRAIN, &*savedModes_);
}

}  // namespace zu::terminal
