#include "terminal/Terminfo.hpp"

#include "terminal/Curses.hpp"

namespace zu::terminal {

namespace {
std::string Text(const char* capability) {
    char* s = tigetstr(capability);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

bool Flag(const char* capability) { return tigetflag(capability) > 0; }

std::string With(const std::string& format, int a, int b = 0) {
    if (format.empty()) return {};
    char* s = tiparm(format.c_str(), a, b);
    return s != nullptr ? s : "";
}
}  // namespace

Terminfo Terminfo::Current() {
    Terminfo t;
    t.clear = Text("clear");
    t.resetRendition = Text("sgr0") + Text("op");
    t.bold = Text("bold");
    t.blink = Text("blink");
    t.underline = Text("smul");
    t.reverse = Text("rev");
    t.hideCursor = Text("civis");
    t.showCursor = Text("cnorm");
    t.bell = Text("bel");
    t.marginsOff = Text("rmam");
    t.marginsOn = Text("smam");
    t.autoMargins = Flag("am");
    t.delayedWrap = Flag("xenl");
    t.cup_ = Text("cup");
    t.cuf_ = Text("cuf");
    t.setaf_ = Text("setaf");
    t.setab_ = Text("setab");
    t.colours = t.setaf_.empty() ? 0 : tigetnum("colors");
    return t;
}

std::string Terminfo::Goto(int row, int column) const { return With(cup_, row, column); }

std::string Terminfo::Right(int columns) const { return With(cuf_, columns); }

std::string Terminfo::Foreground(int colour) const { return With(setaf_, colour); }

std::string Terminfo::Background(int colour) const { return With(setab_, colour); }

}  // namespace zu::terminal
