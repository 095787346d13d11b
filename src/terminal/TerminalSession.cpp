#include "terminal/TerminalSession.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal/Terminfo.hpp"


namespace zu::terminal {

namespace {
// Long enough for a terminal's own sequences, short enough not to feel Esc lag.
constexpr int EscapeDelayMs = 25;

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(const char* termName, FILE* output, FILE* input) {
    std::optional<termios> saved;
    termios modes{};
    if (tcgetattr(fileno(input), &modes) == 0) saved = modes;
    SCREEN* s = newterm(termName, output, input);
    if (s == nullptr) return nullptr;
    std::unique_ptr<TerminalSession> session(new TerminalSession(s, output, input, saved));
    session->Configure();
    return session;
}

TerminalSession::TerminalSession(SCREEN* s, FILE* output, FILE* input, std::optional<termios> saved)
    : screen_(s), outputFd_(fileno(output)), inputFd_(fileno(input)), savedModes_(saved) {}

TerminalSession::~TerminalSession() {
    Close();
    delscreen(screen_);
}

void TerminalSession::Configure() {
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(EscapeDelayMs);
    // zu draws only what changed and waits for keys itself: no input checks
    // in the middle of an update.
    typeahead(-1);
    bindings_.Install();
    // ncurses sets the terminal up (alternate screen, keypad mode) at its first
    // refresh; the screen itself is drawn by the renderer from then on.
    wrefresh(stdscr);
    shapes_ = CursorShapes::ForTerminal(termname());
    renderer_ = std::make_unique<Renderer>(outputFd_, Terminfo::Current(), shapes_, LocaleIsUtf8());
    renderer_->SetSize(getmaxy(stdscr), getmaxx(stdscr));
    resetBytes_ = BuildResetBytes();
}

std::string TerminalSession::BuildResetBytes() const {
    std::string bytes;
    for (const char* cap : {"sgr0", "op", "cnorm"}) bytes += CapabilityText(cap);
    bytes += shapes_.restore;
    for (const char* cap : {"rmkx", "rmcup"}) bytes += CapabilityText(cap);
    return bytes;
}

void TerminalSession::Resize() {
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        // ncurses must know the size for its last cursor move at the end; its
        // refresh takes the resize's changes off its books before it reads keys.
        resize_term(size.ws_row, size.ws_col);
        wrefresh(stdscr);
    }
    renderer_->SetSize(getmaxy(stdscr), getmaxx(stdscr));
}

void TerminalSession::Close() {
    if (closed_) return;
    closed_ = true;
    set_term(screen_);
    WriteAll(outputFd_, renderer_->CursorBack() + CapabilityText("sgr0"));
    endwin();
}

}  // namespace zu::terminal
