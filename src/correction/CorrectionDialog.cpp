#include "correction/CorrectionDialog.hpp"

#include <string_view>

#include "correction/CorrectionBands.hpp"
#include "editor/ReplyReader.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

// A typed answer to a proposal keeps only this many characters.
constexpr int ProposalAnswerLength = 12;

std::uint8_t RowAbove(std::uint8_t row) { return row > 1 ? static_cast<std::uint8_t>(row - 1) : row; }

// Reads an answer and returns the cell where it began. Its echo and closing
// line feed may scroll that cell up, but it stays as many rows above the
// cursor as the answer took, so it is found from where the cursor ends.
ScreenPos ReadAnswer(Console& console, Message& answer) {
    ScreenPos start = GetCursor(console);
    ReadReply(console, answer);
    int rowsTaken = 1 + (ColumnOf(start) - 1 + static_cast<int>(answer.Length())) / console.ScreenColumns();
    int row = CursorRow(console) - rowsTaken;
    // A cell scrolled off the top: the top row is the nearest there is.
    return MakeScreenPos(static_cast<std::uint8_t>(row < 1 ? 1 : row), ColumnOf(start));
}

void AskForCorrection(Console& console, const Line& commandWord, Correction& correction) {
    WriteText(console,
              Assemble({"I don't understand \"", commandWord.View(), "\" as it is not a valid DOS command nor", "\n\r",
                        "is it a valid filename.  ", " Please enter either the correct spelling, or\n\r",
                        "the command you really meant (without any parameters), and", "\n\r", "press [Enter]:"}));
    Message answer;
    do {
        SetCursor(console, ReadAnswer(console, answer));
        // Spaces around an answer are no part of it.
        answer = TrimSpaces(answer);
    } while (answer.Empty());
    correction.CorrectionWord = TrimSpaces(Word(UpperCase(answer)));
    correction.LearnCorrection = true;
}

void CorrectSilently(Console& console, Correction& correction) {
    ClearToRowEnd(console);
    // On row 1 there is no row above; the cursor stays on row 1.
    SetCursor(console, MakeScreenPos(RowAbove(RowOf(correction.ErrorPosition)), ColumnOf(correction.ErrorPosition)));
    correction.LearnCorrection = false;
}

}  // namespace

void CorrectionDialog(Console& console, AliasTable& table, std::uint8_t epsilon, const Line& commandWord,
                      Correction& correction) {
    SetCursor(console, correction.ErrorPosition);
    Assessment failed = AssessFailure(table, Word(commandWord.View()), epsilon);
    if (failed.band == Band::Ask) return AskForCorrection(console, commandWord, correction);
    if (failed.band == Band::Silent) return CorrectSilently(console, correction);
    WriteText(console, ProposalText(failed.band, failed.suggestion.View(), commandWord.View()));
    ReadCorrectionReply(console, table, failed.position, correction);
}

void ReadCorrectionReply(Console& console, const AliasTable& table, std::uint16_t position, Correction& correction) {
    Message answer;
    ScreenPos back = ReadAnswer(console, answer);
    Message typed = UpperCase(TrimSpaces(answer));
    Word suggestion = SuggestionFor(table, position);
    correction.LearnCorrection = !typed.Empty() && !(typed == UpperCase(suggestion));
    correction.CorrectionWord =
        correction.LearnCorrection ? TrimSpaces(Word(Piece(typed, 1, ProposalAnswerLength))) : suggestion;
    SetCursor(console, back);
}

}  // namespace zu
