#pragma once
// What an edit command does to the line, the history ring and the macros;
// which key gives which command is EditCommand.hpp's table.
#include <cstdint>

#include "editor/CommandHistory.hpp"
#include "editor/Console.hpp"
#include "editor/EditCommand.hpp"
#include "editor/EditLine.hpp"
#include "editor/MacroTable.hpp"

namespace zu {

// What the commands reach besides the line: the history ring and the macros.
struct LineRecall {
    CommandHistory& history;
    const MacroTable& macros;
};

// Applies an editing command to the line; the key is the one it came from
// (its character is typed, its scan code names the macro). Submit and
// SwitchToPlain end the request, which is the driver's to do: here they, and
// None, do nothing.
void ApplyEditCommand(Console& console, EditLine& edit, const LineRecall& recall, EditCommand command,
                      std::uint8_t character, std::uint8_t scanCode);

}  // namespace zu
