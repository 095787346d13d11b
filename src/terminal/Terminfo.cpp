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
            if (end != std::string_view::npos && s.find_first_not_of("0123456789.*/", i + 2) == end) {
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

const std::string& Terminfo::Expand(Kept& slot, const std::string& format, int a, int b) const {
    if (!slot.done || &slot == &scratch_) slot.text = With(format, a, b);
    slot.done = true;
    return slot.text;
}

const std::string& Terminfo::Goto(int row, int column) const {
    if (row < 0 || row >= KeptRows || column < 0 || column >= KeptColumns) return Expand(scratch_, cup_, row, column);
    if (gotos_.empty()) gotos_.resize(KeptRows * KeptColumns);
    return Expand(gotos_[static_cast<std::size_t>(row * KeptColumns + column)], cup_, row, column);
}

const std::string& Terminfo::Right(int columns) const {
    if (columns < 0 || columns >= KeptColumns) return Expand(scratch_, cuf_, columns);
    return Expand(rights_[static_cast<std::size_t>(columns)], cuf_, columns);
}

const std::string& Terminfo::Foreground(int colour) const {
    if (colour < 0 || colour >= KeptColours) return Expand(scratch_, setaf_, colour);
    return Expand(foregrounds_[static_cast<std::size_t>(colour)], setaf_, colour);
}

const std::string& Terminfo::Background(int colour) const {
    if (colour < 0 || colour >= KeptColours) return Expand(scratch_, setab_, colour);
    return Expand(backgrounds_[static_cast<std::size_t>(colour)], setab_, colour);
}

}  // namespace zu::terminal
