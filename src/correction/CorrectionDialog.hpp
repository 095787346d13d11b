#pragma once
// The dialog that asks for, proposes or silently makes a correction of the
// command word the interpreter has just rejected.
#include <cstdint>

#include "dictionary/AliasTable.hpp"
#include "editor/Console.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct Correction {
    ScreenPos ErrorPosition = 0;   // row of the interpreter's message, column 1
    Word CorrectionWord;           // the word chosen; unchanged when silent
    bool LearnCorrection = false;  // the user typed a word of their own
    bool Cancelled = false;        // the user left with Esc: nothing runs
};

// commandWord is the failed command word; the table's uses may be reset.
void CorrectionDialog(Console& console, AliasTable& table, std::uint8_t epsilon, const Line& commandWord,
                      Correction& correction);
// The answer step of the proposing bands, for the failed word's entry. Esc
// there takes the entry's uses back to 0: a refused proposal never turns silent.
void ReadCorrectionReply(Console& console, AliasTable& table, std::uint16_t position, Correction& correction);

}  // namespace zu
