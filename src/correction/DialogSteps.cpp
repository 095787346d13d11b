/*
 * Judges a typed reply against a word policy and brings the chosen word into the alias table.
 * JudgeReply only returns a verdict; storing a learnt word and translating the command word are
 * separate calls. A new word has to be learnt before CarryOut, which works from the links the
 * table holds.
 */
#include "correction/DialogSteps.hpp"

#include "dictionary/Relations.hpp"
#include "meta/DictionaryReports.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::string_view Blanks = " \t";
// A reply to the question may be a whole Word long.
constexpr std::size_t QuestionAnswerLength = Word::capacity;

std::string_view TrimmedSpaces(std::string_view text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // A character other than a space exists by now, so the second search cannot fail: "  dir "
    // gives first 2, last 4 and length 3.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameWord(const WordPolicy& policy, std::string_view a, std::string_view b) {
    if (!policy.upperCase) return a == b;
    return UpperCase(Message(a)) == UpperCase(Message(b));
}

// Cut to the length a reply keeps, spaces the cut left at its end dropped.
Word AnswerWord(const WordPolicy& policy, std::string_view answer, bool asked) {
    Message typed(answer);
    if (policy.upperCase) typed = UpperCase(typed);
    auto keep = static_cast<int>(asked ? QuestionAnswerLength : policy.proposalAnswerLength);
    return TrimSpaces(Word(Piece(typed, 1, keep)));
}

}  // namespace

// The order of the tests matters. A blank inside is looked for before isWord, so a command line
// moves on instead of being refused as a word. The proposal is compared with the whole answer,
// before AnswerWord cuts it: under DosWords a different answer of 14 letters is learnt as its
// first 12.
ReplyVerdict JudgeReply(const WordPolicy& policy, std::string_view reply, std::optional<std::string_view> proposal) {
    std::string_view answer = TrimmedSpaces(reply);
    if (policy.blankMovesOn && answer.find_first_of(Blanks) != std::string_view::npos) return {Reply::MoveOn, {}, {}};
    if (answer.empty()) return {proposal ? Reply::Accept : Reply::AskAgain, {}, {}};
    if (policy.isWord != nullptr && !policy.isWord(answer)) return {Reply::AskAgain, {}, policy.notAWordHint};
    if (!policy.tooLongHint.empty() && answer.size() > Word::capacity) return {Reply::AskAgain, {}, policy.tooLongHint};
    if (proposal && SameWord(policy, answer, *proposal)) return {Reply::Accept, {}, {}};
    return {Reply::Learn, AnswerWord(policy, answer, !proposal), {}};
}

void LearnWord(AliasTable& table, const Word& chosen, const Word& failed, MessageSink& messages) {
    if (Relate(table, chosen, failed, 0) == RelateOutcome::TableFull) ReportTableFull(messages);
}

void CarryOut(AliasTable& table, Line& commandWord) {
    TranslateCommandWord(table, commandWord, 0);  // threshold 0 counts no use
}

}  // namespace zu
