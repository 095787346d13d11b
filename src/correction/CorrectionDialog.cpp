#include "correction/CorrectionDialog.hpp"

#include <string_view>

#include "correction/CorrectionBands.hpp"
#include "correction/DialogSteps.hpp"
#include "editor/ReplyReader.hpp"

namespace zu {

namespace {

std::uint8_t RowAbove(std::uint8_t row) { return row > 1 ? static_cast<std::uint8_t>(row - 1) : row; }

// Where an answer began and where it ended: its echo and closing line feed
// may scroll the screen, but the answer stays as many rows above the cursor
// as it took, so both are found from where the cursor ends.
struct Answer {
    Message text;
    ReplyEnd end = ReplyEnd::Enter;
    ScreenPos began = 0;
    ScreenPos lastRow = 0;  // the row of its last character, at the column it began
};

ScreenPos RowsAbove(Console& console, int rows, std::uint8_t column) {
    int row = CursorRow(console) - rows;
    // A cell scrolled off the top: the top row is the nearest there is.
    return MakeScreenPos(static_cast<std::uint8_t>(row < 1 ? 1 : row), column);
}

Answer ReadAnswer(Console& console) {
    Answer a;
    std::uint8_t column = CursorColumn(console);
    a.end = ReadReply(console, a.text);
    int rowsTaken = 1 + (column - 1 + static_cast<int>(a.text.Length())) / console.ScreenColumns();
    a.began = RowsAbove(console, rowsTaken, column);
    a.lastRow = RowsAbove(console, 1, column);
    return a;
}

// The corrected line's output follows the answer's last row, never over it.
void LeaveAnswer(Console& console, const Answer& a) { SetCursor(console, a.lastRow); }

void Cancel(Correction& correction) {
    correction.LearnCorrection = false;
    correction.Cancelled = true;
}

void AskForCorrection(Console& console, const Line& commandWord, Correction& correction) {
    WriteText(console,
              AskText(commandWord.View(), "\" as it is not a valid DOS command nor\n\ris it a valid filename.   "));
    for (;;) {
        Answer answer = ReadAnswer(console);
        if (answer.end == ReplyEnd::Escape) {
            LeaveAnswer(console, answer);
            return Cancel(correction);
        }
        ReplyVerdict verdict = JudgeReply(DosWords, answer.text.View(), std::nullopt);
        if (verdict.reply == Reply::Learn) {
            LeaveAnswer(console, answer);
            correction.CorrectionWord = verdict.word;
            correction.LearnCorrection = true;
            return;
        }
        SetCursor(console, answer.began);
    }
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
    correction.Cancelled = false;
    SetCursor(console, correction.ErrorPosition);
    Assessment failed = AssessFailure(table, Word(commandWord.View()), epsilon);
    if (failed.band == Band::Ask) return AskForCorrection(console, commandWord, correction);
    if (failed.band == Band::Silent) return CorrectSilently(console, correction);
    WriteText(console, ProposalText(failed.band, failed.suggestion.View(), commandWord.View()));
    ReadCorrectionReply(console, table, failed.position, correction);
}

void ReadCorrectionReply(Console& console, AliasTable& table, std::uint16_t position, Correction& correction) {
    Answer answer = ReadAnswer(console);
    LeaveAnswer(console, answer);
    if (answer.end == ReplyEnd::Escape) {
        table.Entry(position).uses = 0;
        return Cancel(correction);
    }
    Word suggestion = SuggestionFor(table, position);
    ReplyVerdict verdict = JudgeReply(DosWords, answer.text.View(), suggestion.View());
    correction.LearnCorrection = verdict.reply == Reply::Learn;
    correction.CorrectionWord = correction.LearnCorrection ? verdict.word : suggestion;
}

}  // namespace zu
