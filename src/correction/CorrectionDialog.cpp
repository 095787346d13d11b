#include "correction/CorrectionDialog.hpp"

#include <initializer_list>
#include <string_view>

#include "editor/ReplyReader.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr double ThinkLimit = 0.35;  // up to and including
constexpr double SureLimit = 0.75;   // up to and including
constexpr double CertainLimit = 1.0; // from here on nothing is asked
// A typed answer to a proposal keeps only this many characters.
constexpr int ProposalAnswerLength = 12;

enum class Band { Ask, Think, Sure, Assume, Silent };

Band BandOf(double certainty) {
    if (certainty <= 0) return Band::Ask;
    if (certainty <= ThinkLimit) return Band::Think;
    if (certainty <= SureLimit) return Band::Sure;
    if (certainty < CertainLimit) return Band::Assume;
    return Band::Silent;
}

// A message is built whole before it is written; what passes 255 is lost.
Message Assemble(std::initializer_list<std::string_view> pieces) {
    Message message;
    for (std::string_view piece : pieces) message.Append(piece);
    return message;
}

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

bool HasTarget(const AliasTable& table, const AliasEntry& entry) {
    return entry.link != 0 && entry.link <= table.count;
}

Word SuggestionFor(const AliasTable& table, std::uint16_t position) {
    const AliasEntry& entry = table.Entry(position);
    return HasTarget(table, entry) ? table.Entry(entry.link).word : Word();
}

// Uses of a word without a target mean nothing, so they start again.
double MeasureCertainty(AliasTable& table, std::uint16_t position, std::uint8_t epsilon) {
    AliasEntry& entry = table.Entry(position);
    if (!HasTarget(table, entry)) {
        entry.uses = 0;
        return 0;
    }
    // Epsilon is never 0; should it ever be, it counts as 1.
    return static_cast<double>(entry.uses) / static_cast<double>(epsilon == 0 ? 1 : epsilon);
}

void AskForCorrection(Console& console, const Line& commandWord, Correction& correction) {
    WriteText(console, Assemble({"I don't understand \"", commandWord.View(), "\" as it is not a valid DOS command nor",
                                 "\n\r", "is it a valid filename.  ", " Please enter either the correct spelling, or\n\r",
                                 "the command you really meant (without any parameters), and", "\n\r",
                                 "press [Enter]:"}));
    Message answer;
    do {
        SetCursor(console, ReadAnswer(console, answer));
        // Spaces around an answer are no part of it.
        answer = TrimSpaces(answer);
    } while (answer.Empty());
    correction.CorrectionWord = TrimSpaces(Word(UpperCase(answer)));
    correction.LearnCorrection = true;
}

Message Proposal(Band band, const Word& suggestion, const Line& commandWord) {
    std::string_view s = suggestion.View();
    std::string_view w = commandWord.View();
    switch (band) {
    case Band::Think:
        return Assemble({"I think you meant to say \"", s, "\" instead of \"", w, "\",\n\r",
                         "but I'm not sure.  If this is what you meant, ", "press [Enter], otherwise", "\n\r",
                         "enter the correct spelling, ", "or the command you really meant,\n\r", "and press [Enter]:"});
    case Band::Sure:
        return Assemble({"I'm sure you meant to say \"", s, "\" instead of \"", w, "\".\n\r",
                         "If this is what you meant, press [Enter], ", "otherwise enter\n\rthe correct spelling, ",
                         "or the command you really meant,\n\r", "and press [Enter]:"});
    default:
        return Assemble({"I assume you meant to say \"", s, "\" instead of \"", w, ".\"\n\r",
                         "If this is what you meant, press [Enter], ", "otherwise enter\n\rthe command you really meant, ",
                         "and press [Enter]:"});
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
    SetCursor(console, correction.ErrorPosition);
    FoundWord failed = FindWord(table, commandWord);
    double certainty = failed.found ? MeasureCertainty(table, failed.position, epsilon) : 0;
    Band band = BandOf(certainty);
    if (band == Band::Ask) return AskForCorrection(console, commandWord, correction);
    if (band == Band::Silent) return CorrectSilently(console, correction);
    WriteText(console, Proposal(band, SuggestionFor(table, failed.position), commandWord));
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
