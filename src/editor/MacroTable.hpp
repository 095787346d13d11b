#pragma once
// The ten function-key macros, entry n for key Fn.
#include <array>
#include <cstdint>

#include "editor/Console.hpp"
#include "editor/EditLine.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct MacroTable {
    static constexpr std::uint8_t Count = 10;
    std::array<Word, Count> entries{};  // entry n is entries[n - 1]

    Word& Macro(std::uint8_t n) { return entries[n - 1]; }
    const Word& Macro(std::uint8_t n) const { return entries[n - 1]; }
};

// "A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \", "Dir /W /P", "Exit".
void SetDefaultMacros(MacroTable& macros);
// F1 (scan code 59) to F10 (68) put their macro on the line; others do nothing.
void RecallMacro(Console& console, EditLine& edit, const MacroTable& macros, std::uint8_t scanCode);

}  // namespace zu
