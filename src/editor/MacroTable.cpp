#include "editor/MacroTable.hpp"

#include <string_view>

#include "editor/EditCommand.hpp"

namespace zu {

namespace {

constexpr std::array<std::string_view, MacroTable::Count> DefaultMacros{
    "A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit",
};
static_assert(DefaultMacros.size() == MacroNumberForScanCode(pc::scan::F10));

}  // namespace

void SetDefaultMacros(MacroTable& macros) {
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n) macros.Macro(n) = DefaultMacros[n - 1];
}

void RecallMacro(Console& console, EditLine& edit, const MacroTable& macros, std::uint8_t scanCode) {
    std::uint8_t number = MacroNumberForScanCode(scanCode);
    if (number == 0) return;
    ReplaceLine(console, edit, macros.Macro(number));
}

}  // namespace zu
