#include "terminal/CursorShapes.hpp"

#include <string_view>

#include "terminal/Curses.hpp"

namespace zu::terminal {

namespace {
// DECSCUSR parameters.
constexpr int UserDefault = 0;
constexpr int SteadyBlock = 2;
constexpr int SteadyUnderline = 4;

bool IgnoresDecscusr(std::string_view term) {
    return term.starts_with("linux") || term.starts_with("dumb") || term.starts_with("vt") || term.empty();
}

std::string Raw(int parameter) { return "\x1b[" + std::to_string(parameter) + " q"; }
}  // namespace

CursorShapes CursorShapes::ForTerminal(const char* termName) {
    char* ss = tigetstr("Ss");
    if (ss != nullptr && ss != reinterpret_cast<char*>(-1)) {
        std::string shape = ss;
        auto with = [&shape](int parameter) { return std::string(tiparm(shape.c_str(), parameter)); };
        // Not Se: xterm's entry makes that a block, not the user's own shape.
        return {with(SteadyUnderline), with(SteadyBlock), with(UserDefault)};
    }
    if (IgnoresDecscusr(termName != nullptr ? termName : "")) return {};
    return Decscusr();
}

CursorShapes CursorShapes::Decscusr() { return {Raw(SteadyUnderline), Raw(SteadyBlock), Raw(UserDefault)}; }

}  // namespace zu::terminal
