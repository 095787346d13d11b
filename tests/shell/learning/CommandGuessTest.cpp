/*
 * Checks edit distance, the choice of a suggested command, the splitting of a shell line and the
 * recognition of not-found messages. Fixed tables give the expected answers for chosen words. A
 * further test compares GuessCommand with a simple search over random words, using EditDistance as
 * the measure, so that test is only as good as the distance tests before it.
 */
#include "shell/learning/CommandGuess.hpp"

#include <gtest/gtest.h>

#include <random>

#include "shell/learning/ShellCorrection.hpp"

namespace zu::shell {
namespace {

TEST(EditDistance, ASwapOfNeighboursIsOneEdit) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"gti", "git", 1}, {"pyhton3", "python3", 1}, {"git", "git", 0}, {"", "ls", 2},
        {"sl", "ls", 1},   {"gitt", "git", 1},        {"gt", "git", 1},  {"mkae", "make", 1},
        {"abc", "ca", 3},  {"Git", "git", 1},         {"tig", "git", 2}, {"kitten", "sitting", 3},
    };
    // Each pair is measured in both directions, which must agree. "kitten" becomes "sitting" by
    // two replaced letters and one added, hence 3.
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
    // Longer than most command names, and far apart: counted to the end.
    const std::string longName = std::string(70, 'a') + "bc";
    // The words share 70 letters and then differ by one swap, so a count that stopped or
    // overflowed on long words would show here.
    EXPECT_EQ(EditDistance(longName, std::string(70, 'a') + "cb"), 1u);
    // 72 letters against 80 with none in common: 72 replacements and 8 additions make 80.
    EXPECT_EQ(EditDistance(longName, std::string(80, 'z')), 80u);
}

TEST(GuessCommand, TheOneNearestWithinTwoEdits) {
    const std::vector<std::string> known{"git", "gitk", "make", "python3", "zuxa", "zuxb"};
    struct Case {
        const char* word;
        const char* guess;  // "" for none
    } cases[] = {
        {"gti", "git"},        {"pyhton3", "python3"}, {"mkae", "make"},
        {"maek", "make"},      {"zuxc", ""},  // two equally near
        {"xyzzyq", ""},                       // nothing within two edits
        {"git", ""},                          // a known word has no guess
        {"pythno", "python3"},                // two edits
        {"GIT", ""},                          // case counts: three edits
        {"zuxcd", ""},                        // two equally near, the second found after the first
        {"pyton3", "python3"},                // one edit, after make at three
    };
    // For "zuxcd", both zuxa and zuxb need one replacement and one removal. The tie at two edits
    // must be noticed although zuxa was already chosen when zuxb is reached.
    for (const Case& c : cases) {
        std::optional<std::string> guess = GuessCommand(c.word, known);
        EXPECT_EQ(guess.value_or(""), c.guess) << c.word;
    }
}

// The guess skips most names without working out their distance: over many
// words of few letters (so that near names abound), it must still choose as
// a plain comparison with every name does.
TEST(GuessCommand, ChoosesAsComparingWithEveryNameDoes) {
    // The fixed seed gives the same words in each run, so a failure can be repeated.
    std::mt19937 random(18);
    auto word = [&random] {
        // Zero to six letters: the empty word is among the cases.
        std::string w(random() % 7, ' ');
        for (char& c : w) c = "abcd"[random() % 4];
        return w;
    };
    auto plainGuess = [](const std::string& w, const std::vector<std::string>& known) -> std::optional<std::string> {
        std::optional<std::string> best;
        // Starting one above the limit means that only a name within FarthestGuess edits can
        // become the best.
        std::size_t bestDistance = FarthestGuess + 1;
        bool tied = false;
        for (const std::string& name : known) {
            // A known word ends the search without a guess, whatever was found before it.
            if (name == w) return std::nullopt;
            std::size_t d = EditDistance(w, name);
            // A nearer name clears an earlier tie, since that tie was between names now beaten.
            if (d < bestDistance) best = name, bestDistance = d, tied = false;
            else if (d == bestDistance) tied = true;
        }
        if (tied) return std::nullopt;
        return best;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> known;
        // The same name may be drawn twice. If it is the nearest, its second copy counts as a tie
        // and there is no guess, and GuessCommand must agree on that as well.
        for (int i = 0; i < 12; ++i) known.push_back(word());
        for (int i = 0; i < 20; ++i) {
            std::string w = word();
            // 200 rounds of 20 words make 4000 comparisons, each against 12 names.
            EXPECT_EQ(GuessCommand(w, known), plainGuess(w, known)) << w;
        }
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
        {"gti;ls", "", "gti", ";ls"},         {"", "", "", ""},           {"a>b", "", "a", ">b"},
    };
    for (const Case& c : cases) {
        ShellLine split = SplitShellLine(c.line);
        EXPECT_EQ(split.lead, c.lead) << c.line;
        EXPECT_EQ(split.word, c.word) << c.line;
        EXPECT_EQ(split.tail, c.tail) << c.line;
        // Whatever the split, joining the parts must give back the line unchanged.
        EXPECT_EQ(split.Joined(), c.line);
    }
}

TEST(ShellLine, NotFoundMessagesOfShellsWithoutAHook) {
    EXPECT_TRUE(ShowsNotFound("dash: 1: nosuch: not found", "nosuch"));
    EXPECT_TRUE(ShowsNotFound("sh: 12: nosuch: not found", "nosuch"));
    EXPECT_TRUE(ShowsNotFound("mksh: nosuch: inaccessible or not found", "nosuch"));
    // A longer name that merely begins with the word is not a match.
    EXPECT_FALSE(ShowsNotFound("dash: 1: nosuchx: not found", "nosuch"));
    EXPECT_FALSE(ShowsNotFound("dash: 1: ./plain: Permission denied", "./plain"));
    EXPECT_FALSE(ShowsNotFound("nosuch: not found", "nosuch"));
    // Upper and lower case are alike in the prefix, but the colon must follow "zu" directly.
    EXPECT_TRUE(IsMetaCommand("ZU:list") && IsMetaCommand("zu:LIST") && IsMetaCommand("Zu:"));
    EXPECT_FALSE(IsMetaCommand("zu") || IsMetaCommand("zustand") || IsMetaCommand("z:u"));
}

}  // namespace
}  // namespace zu::shell
