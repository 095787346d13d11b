#pragma once
// The ring of the last 20 submitted lines, walked with Up and Down.
#include <array>
#include <cstdint>

#include "editor/Console.hpp"
#include "editor/EditLine.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct CommandHistory {
    static constexpr std::uint8_t Slots = 20;
    std::array<Line, Slots> lines{};  // slot n is lines[n - 1]
    std::uint8_t head = 1;            // where the next line goes
    std::uint8_t tail = 1;            // the oldest slot
    std::uint8_t recall = 1;          // the slot Up or Down showed last

    Line& Slot(std::uint8_t n) { return lines[n - 1]; }
    const Line& Slot(std::uint8_t n) const { return lines[n - 1]; }
};

void ResetHistory(CommandHistory& history);
bool HistoryFull(const CommandHistory& history);
void StoreInHistory(CommandHistory& history, const Line& lastLine);
void RecallOlder(Console& console, EditLine& edit, CommandHistory& history);
void RecallNewer(Console& console, EditLine& edit, CommandHistory& history);

}  // namespace zu
