#include "editor/CommandHistory.hpp"

namespace zu {

namespace {

std::uint8_t Next(std::uint8_t slot) { return slot == CommandHistory::Slots ? 1 : static_cast<std::uint8_t>(slot + 1); }

// A loaded ring whose tail is ahead of its head has unused slots between them.
bool BetweenHeadAndTail(const CommandHistory& h) { return h.recall > h.head && h.recall < h.tail; }
// A loaded ring whose head is ahead of its tail has unused slots above the head.
bool AboveHead(const CommandHistory& h) { return h.recall > h.head && h.head > h.tail; }

}  // namespace

void ResetHistory(CommandHistory& history) {
    for (Line& line : history.lines) line.Clear();
    history.head = 1;
    history.tail = 1;
    history.recall = 1;
}

bool HistoryFull(const CommandHistory& history) { return history.tail == history.head; }

void StoreInHistory(CommandHistory& history, const Line& lastLine) {
    history.Slot(history.head) = lastLine;
    if (HistoryFull(history)) history.tail = Next(history.tail);
    history.head = Next(history.head);
    history.recall = history.head;
}

void RecallOlder(Console& console, EditLine& edit, CommandHistory& history) {
    --history.recall;
    if (history.recall == 0) {
        history.recall = CommandHistory::Slots;
    } else if (BetweenHeadAndTail(history)) {
        history.recall = history.head;
    }
    if (AboveHead(history)) history.recall = history.head;
    ReplaceLine(console, edit, history.Slot(history.recall));
}

void RecallNewer(Console& console, EditLine& edit, CommandHistory& history) {
    ++history.recall;
    if (history.recall > CommandHistory::Slots) {
        history.recall = 1;
    } else if (BetweenHeadAndTail(history)) {
        history.recall = history.tail;
    }
    if (AboveHead(history)) history.recall = history.tail;
    ReplaceLine(console, edit, history.Slot(history.recall));
}

}  // namespace zu
