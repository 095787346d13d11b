/*
 * Checks the steps from a mistyped shell line to a suggested command: splitting the line,
 * measuring edit distance, choosing a known name, and recognising a shell's not-found message.
 * Most tests are tables of cases run through one loop, with the input printed on failure.
 */
#include "shell/CommandGuess.hpp"

#include <gtest/gtest.h>

#include "shell/ShellCorrection.hpp"

namespace zu::shell {
namespace {

TEST(EditDistance, ASwapOfNeighboursIsOneEdit) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"gti", "git", 1},      {"pyhton3", "python3", 1}, {"git", "git", 0},  {"", "ls", 2},
        {"sl", "ls", 1},        {"gitt", "git", 1},        {"gt", "git", 1},   {"mkae", "make", 1},
        {"abc", "ca", 3},       {"Git", "git", 1},         {"tig", "git", 2},  {"kitten", "sitting", 3},
    };
    // Both orders are tried, as the distance must not depend on which word comes first. "abc" and
    // "ca" are 3 apart, not 2: a swapped pair may not have a letter put between it afterwards.
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

TEST(GuessCommand, TheOneNearestWithinTwoEdits) {
    // zuxa and zuxb differ only in the last letter, so "zuxc" is one edit from both and gets no
    // guess. "gti" is one edit from git and two from gitk, so git wins alone.
    const std::vector<std::string> known{"git", "gitk", "make", "python3", "zuxa", "zuxb"};
    struct Case {
        const char* word;
        const char* guess;  // "" for none
    } cases[] = {
        {"gti", "git"},         {"pyhton3", "python3"}, {"mkae", "make"},  {"maek", "make"},
        {"zuxc", ""},           // two equally near
        {"xyzzyq", ""},         // nothing within two edits
        {"git", ""},            // a known word has no guess
        {"pythno", "python3"},  // two edits
        {"GIT", ""},            // case counts: three edits
    };
    for (const Case& c : cases) {
        std::optional<std::string> guess = GuessCommand(c.word, known);
        EXPECT_EQ(guess.value_or(""), c.guess) << c.word;
    }
}

TEST(ShellLine, TheCommandWordEndsAtABlankOrAnOperator) {
    struct Case {
        const char* line;
        const char* lead;
        const char* word;
        const char* tail;
    } cases[] = {
        {"gti status", "", "gti", " status"}, {"  gti", "  ", "gti", ""}, {"gti|less", "", "gti", "|less"},
        {"gti;ls", "", "gti", ";ls"},         {"", "", "", ""},            {"a>b", "", "a", ">b"},
    };
    for (const Case& c : cases) {
        ShellLine split = SplitShellLine(c.line);
        EXPECT_EQ(split.lead, c.lead) << c.line;
        EXPECT_EQ(split.word, c.word) << c.line;
        EXPECT_EQ(split.tail, c.tail) << c.line;
        // The three parts must make up the line again, blanks included, so that the word can be
        // replaced without touching the rest.
        EXPECT_EQ(split.Joined(), c.line);
    }
}

TEST(ShellLine, NotFoundMessagesOfShellsWithoutAHook) {
    EXPECT_TRUE(ShowsNotFound("dash: 1: nosuch: not found", "nosuch"));
    EXPECT_TRUE(ShowsNotFound("sh: 12: nosuch: not found", "nosuch"));
    EXPECT_TRUE(ShowsNotFound("mksh: nosuch: inaccessible or not found", "nosuch"));
    // The name must match whole: "nosuchx" does not count as "nosuch".
    EXPECT_FALSE(ShowsNotFound("dash: 1: nosuchx: not found", "nosuch"));
    EXPECT_FALSE(ShowsNotFound("dash: 1: ./plain: Permission denied", "./plain"));
    // Without a shell's name in front, the text could be a program's own output, so it does not
    // count.
    EXPECT_FALSE(ShowsNotFound("nosuch: not found", "nosuch"));
    EXPECT_TRUE(IsMetaCommand("ZU:list") && IsMetaCommand("zu:LIST") && IsMetaCommand("Zu:"));
    EXPECT_FALSE(IsMetaCommand("zu") || IsMetaCommand("zustand") || IsMetaCommand("z:u"));
}

}  // namespace
}  // namespace zu::shell
