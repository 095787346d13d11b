/*
 * Checks what is learnt when a command line fails and a changed one follows, and how the resulting
 * pair of two-word beginnings is put into a later line. The learning cases go through one table
 * and the Learn helper, which supplies the edit distance and its limit. The correcting cases use a
 * pair written by hand, so neither test depends on the other's result.
 */
#include "suggest/SecondWord.hpp"

#include <gtest/gtest.h>

#include "shell/learning/CommandGuess.hpp"

namespace zu::suggest {
namespace {

// Binds the shell's own distance function and limit, so the table also pins that limit: "sttaus"
// at two edits must be within it and "stt" at three beyond it.
std::optional<SecondWordPair> Learn(std::string_view failed, int status, std::string_view next) {
    return LearnSecondWord(failed, status, next, &shell::EditDistance, shell::FarthestGuess);
}

TEST(LearnSecondWord, OnlyTheSecondWordChangedByAFewEdits) {
    struct Case {
        const char* failed;
        int status;
        const char* next;
        const char* wrong;  // "" for nothing learnt
        const char* right;
    } cases[] = {
        {"git stauts", 1, "git status", "git stauts", "git status"},
        {"docker imgaes -a", 125, "docker imgaes -a", "", ""},  // the same line again
        {"docker imgaes -a", 125, "docker images -a", "docker imgaes", "docker images"},
        {"apt-get instal vim", 100, "apt-get install vim", "apt-get instal", "apt-get install"},
        {"git stauts", 0, "git status", "", ""},           // it did not fail
        {"git sttaus", 1, "git status", "git sttaus", "git status"},  // two edits (a swap is one)
        {"git stt", 1, "git status", "", ""},               // three edits: too far
        {"git stauts", 1, "gti status", "", ""},           // the command changed
        {"git stauts x", 1, "git status y", "", ""},        // the tail changed
        {"git stauts", 1, "git status x", "", ""},          // a word more
        {"git", 1, "git", "", ""},
        {"rm -f dir", 1, "rm -r dir", "", ""},              // an option, not a subcommand
        {"kill 123", 1, "kill 124", "", ""},                // a number
        {"cat a.txt", 1, "cat b.txt", "", ""},              // a file
        {"cd foo", 1, "cd food", "", ""},                   // a folder
        {"make tset", 2, "make test", "make tset", "make test"},
        {"git  stauts   -v", 1, "git status -v", "git stauts", "git status"},  // blanks do not count
    };
    for (const Case& c : cases) {
        const std::optional<SecondWordPair> pair = Learn(c.failed, c.status, c.next);
        // An empty result is compared as "", the table's mark for nothing learnt.
        EXPECT_EQ(pair ? pair->wrong : "", c.wrong) << c.failed << " / " << c.next;
        EXPECT_EQ(pair ? pair->right : "", c.right) << c.failed << " / " << c.next;
    }
}

TEST(CorrectSecondWord, ReplacesTheTwoWordsAndKeepsTheRest) {
    const SecondWordPair pair{"git stauts", "git status"};
    // The two blanks before --long must survive, so the rest of the line is not split and joined
    // again.
    EXPECT_EQ(CorrectSecondWord("git stauts -s  --long", pair), "git status -s  --long");
    EXPECT_EQ(CorrectSecondWord("  git stauts", pair), "  git status");
    EXPECT_EQ(CorrectSecondWord("git status", pair), std::nullopt);
    // The line begins with the wrong text, but its second word runs on: a match has to end where a
    // word ends.
    EXPECT_EQ(CorrectSecondWord("git stautsx", pair), std::nullopt);
    EXPECT_EQ(CorrectSecondWord("git", pair), std::nullopt);
}

}  // namespace
}  // namespace zu::suggest
