#pragma once
// The correction dialog's steps that both worlds share: what a reply to the
// question or a proposal means, and how the chosen word is learnt and then
// carried out. The virtual PC's blocking dialog (CorrectionDialog) and the
// shell's, over its event loop, are adapters around these; a WordPolicy says
// what a word is in each world.
#include <cstddef>
#include <optional>
#include <string_view>

#include "dictionary/AliasTable.hpp"
#include "editor/MessageSink.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct WordPolicy {
    // DOS: words are upper case and compared so; a shell's keep their case.
    bool upperCase;
    // A typed answer to a proposal keeps this many characters (DOS cuts; a
    // shell asks again for a word over Word's capacity instead).
    std::size_t proposalAnswerLength;
    // A shell's answer with a blank inside is the next command line.
    bool blankMovesOn;
    // What may be learnt as a word; nullptr: anything.
    bool (*isWord)(std::string_view word);
    std::string_view notAWordHint;  // asked again with this when isWord refuses
    std::string_view tooLongHint;   // and with this past Word's capacity; empty: cut instead
};

inline constexpr WordPolicy DosWords{true, 12, false, nullptr, {}, {}};

enum class Reply : std::uint8_t {
    AskAgain,  // an empty reply to the question, or a hint to show
    Accept,    // the proposal stands
    Learn,     // the user typed a word of their own
    MoveOn,    // a whole command line: the dialog is left for it
};

struct ReplyVerdict {
    Reply reply = Reply::AskAgain;
    Word word;              // Learn: the word typed, as the policy makes it
    std::string_view hint;  // AskAgain: what to say first; empty: nothing
};

// proposal: the word proposed; none when the question asked for a word.
ReplyVerdict JudgeReply(const WordPolicy& policy, std::string_view reply, std::optional<std::string_view> proposal);

// Relates failed to the chosen word with no uses yet, saying so when the
// table is full.
void LearnWord(AliasTable& table, const Word& chosen, const Word& failed, MessageSink& messages);
// The failed word as it goes on: through the links the table holds (an
// accepted proposal is carried out by its link, not by the word shown).
void CarryOut(AliasTable& table, Line& commandWord);

}  // namespace zu
