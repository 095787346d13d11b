#include "editor/MacroTable.hpp"

#include <string_view>

namespace zu {

namespace {

constexpr std::uint8_t F1 = 59;
constexpr std::uint8_t F10 = 68;

constexpr std::array<std::string_view, MacroTable::Count> DefaultMacros{
    "A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit",
};
static_assert(DefaultMacros.size() == F10 - F1 + 1);

}  // namespace

void SetDefaultMacros(MacroTable& macros) {
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n) macros.Macro(n) = DefaultMacros[n - 1];
}

void RecallMacro(Console& console, EditLine& edit, const MacroTable& macros, std::uint8_t scanCode) {
    if (scanCode < F1 || scanCode > F10) return;
    ReplaceLine(console, edit, macros.Macro(static_cast<std::uint8_t>(scanCode - F1 + 1)));
}

}  // namespace zu
