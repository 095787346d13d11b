#include "terminal/Terminfo.hpp"

#include <string_view>

#include "terminal/Curses.hpp"

namespace zu::terminal {

namespace {
// Delays such as "$<5>" are for tputs to pad with; a terminal would show them.
std::string WithoutPadding(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            std::size_t end = s.find('>', i);
            if (end != std::string_view::npos &&
                s.find_first_not_of("0123456789.*/", i + 2) == end) {
                i = end;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

bool Flag(const char* capability) { return tigetflag(capability) > 0; }

std::string With(const std::string& format, int a, int b = 0) {
    if (format.empty()) return {};
    char* s = tiparm(format.c_str(), a, b);
    return s != nullptr ? WithoutPadding(s) : "";
}
}  // namespace

std::string CapabilityText(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return WithoutPadding(s);
}

Terminfo Terminfo::Current() {
    Terminfo t;
    t.clear = CapabilityText("clear");
    t.resetRendition = CapabilityText("sgr0") + CapabilityText("op");
    t.bold = CapabilityText("bold");
    t.blink = CapabilityText("blink");
    t.underline = CapabilityText("smul");
    t.reverse = CapabilityText("rev");
    t.hideCursor = CapabilityText("civis");
    t.showCursor = CapabilityText("cnorm");
    t.bell = CapabilityText("bel");
    t.marginsOff = CapabilityText("rmam");
    t.marginsOn = CapabilityText("smam");
    t.autoMargins = Flag("am");
    t.delayedWrap = Flag("xenl");
    t.cup_ = CapabilityText("cup");
    t.cuf_ = CapabilityText("cuf");
    t.setaf_ = CapabilityText("setaf");
    t.setab_ = CapabilityText("setab");
    t.colours = t.setaf_.empty() ? 0 : tigetnum("colors");
    return t;
}

std::string Terminfo::Goto(int row, int column) const { return With(cup_, row, column); }

std::string Terminfo::Right(int columns) const { return With(cuf_, columns); }

std::string Terminfo::Foreground(int colour) const { return With(setaf_, colour); }

std::string Terminfo::Background(int colour) const { return With(setab_, colour); }

}  // namespace zu::terminal
