#include "correction/DialogSteps.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace zu {
namespace {

// A shell's kind of word: case kept, one word of letters, asked again when too long.
bool LettersOnly(std::string_view word) {
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}
constexpr WordPolicy Letters{false, Word::capacity, true, LettersOnly, "letters, please", "shorter, please"};

struct ReplyCase {
    const WordPolicy* policy;
    std::string_view reply;
    std::optional<std::string_view> proposal;  // none: the question asked for a word
    Reply expected;
    std::string_view word;  // Learn: the word learnt; AskAgain: the hint
};

const ReplyCase ReplyCases[] = {
    // DOS: upper case, compared without case, cut rather than refused.
    {&DosWords, "", std::nullopt, Reply::AskAgain, ""},
    {&DosWords, "   ", std::nullopt, Reply::AskAgain, ""},
    {&DosWords, " dir ", std::nullopt, Reply::Learn, "DIR"},
    {&DosWords, "dir /w", std::nullopt, Reply::Learn, "DIR /W"},
    {&DosWords, "abcdefghijklmnopqrstuvwxyz", std::nullopt, Reply::Learn, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    {&DosWords, "", "dir", Reply::Accept, ""},
    {&DosWords, " DiR", "dir", Reply::Accept, ""},
    {&DosWords, "abcdefghijklmno", "dir", Reply::Learn, "ABCDEFGHIJKL"},
    {&DosWords, "abcdefghijk xyz", "dir", Reply::Learn, "ABCDEFGHIJK"},
    // A shell's: case kept and compared so, a line with a blank is the next command.
    {&Letters, "", std::nullopt, Reply::AskAgain, ""},
    {&Letters, "Make", std::nullopt, Reply::Learn, "Make"},
    {&Letters, "", "make", Reply::Accept, ""},
    {&Letters, "make", "make", Reply::Accept, ""},
    {&Letters, "Make", "make", Reply::Learn, "Make"},
    {&Letters, "ls -l", "make", Reply::MoveOn, ""},
    {&Letters, "ls\t-l", std::nullopt, Reply::MoveOn, ""},
    {&Letters, "a1", "make", Reply::AskAgain, "letters, please"},
    {&Letters, "abcdefghijklmnopqrstuvwxyz", std::nullopt, Reply::AskAgain, "shorter, please"},
};

TEST(JudgeReply, ByEachWorldsWordPolicy) {
    for (const ReplyCase& c : ReplyCases) {
        ReplyVerdict v = JudgeReply(*c.policy, c.reply, c.proposal);
        std::string what =
            "reply \"" + std::string(c.reply) + "\" to " + std::string(c.proposal.value_or("the question"));
        EXPECT_EQ(v.reply, c.expected) << what;
        if (c.expected == Reply::Learn) {
            EXPECT_EQ(v.word.View(), c.word) << what;
        } else if (c.expected == Reply::AskAgain) {
            EXPECT_EQ(v.hint, c.word) << what;
        }
    }
}

struct Gathered final : MessageSink {
    std::string text;
    void WriteChar(std::uint8_t c) override { text.push_back(static_cast<char>(c)); }
    void WriteText(std::string_view t) override { text += t; }
    void WriteOutput(std::string_view t) override { text += t; }
};

TEST(LearnAndCarryOut, TheLearntWordGoesOnThroughItsLink) {
    AliasTable table;
    Gathered messages;
    LearnWord(table, Word("dir"), Word("DRI"), messages);
    EXPECT_TRUE(messages.text.empty());
    Line word("DRI");
    CarryOut(table, word);
    EXPECT_EQ(word.View(), "dir");
    // Carrying out counts no use: the word is as far from silent as before.
    FoundWord found = FindWord(table, Word("DRI"));
    ASSERT_TRUE(found.found);
    EXPECT_EQ(table.Entry(found.position).uses, 0);
}

TEST(LearnAndCarryOut, AFullTableIsToldAndTheWordStays) {
    AliasTable table;
    table.count = AliasTable::Capacity;
    for (std::uint16_t p = 1; p <= table.count; ++p) table.Entry(p) = {Word("W" + std::to_string(1000 + p)), 0, 0};
    Gathered messages;
    LearnWord(table, Word("dir"), Word("DRI"), messages);
    EXPECT_EQ(messages.text, "Alias table is full.\n\r");
    Line word("DRI");
    CarryOut(table, word);
    EXPECT_EQ(word.View(), "DRI");
}

}  // namespace
}  // namespace zu
