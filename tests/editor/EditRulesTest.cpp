#include "editor/EditRules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zu::edit_rules {
namespace {

struct Spaces {
    std::string_view line;
    bool operator()(std::size_t i) const { return line[i] == ' '; }
};

struct WordCase {
    std::string_view line;
    std::size_t cursor;  // from 0
    std::size_t left, right;
    Span deleted;
};

// The cases of the DOS editor's own description, and the edges.
const WordCase WordCases[] = {
    {"", 0, 0, 0, {0, 0}},
    {"dir abc xyz", 5, 4, 8, {5, 2}},  // inside a word: to its end, the space stays
    {"dir abc xyz", 7, 4, 8, {7, 1}},  // on the space: that space alone
    {"dir xyz", 7, 4, 7, {4, 3}},      // past the end: the word before
    {"dir x", 5, 4, 5, {4, 1}},
    {"ab c", 3, 0, 4, {0, 2}},  // on the last character: WordLeft goes on to the line's start
    {"dir  /w", 0, 0, 5, {0, 3}},
    {"dir  /w", 7, 5, 7, {5, 2}},
    {"dir  /w", 5, 0, 7, {5, 2}},
};

TEST(EditRules, WordsStartAfterASpace) {
    for (const WordCase& c : WordCases) {
        std::string what = "\"" + std::string(c.line) + "\" at " + std::to_string(c.cursor);
        Spaces spaces{c.line};
        EXPECT_EQ(WordLeft(c.line.size(), c.cursor, spaces), c.left) << what;
        EXPECT_EQ(WordRight(c.line.size(), c.cursor, spaces), c.right) << what;
        Span d = WordToDelete(c.line.size(), c.cursor, spaces);
        EXPECT_EQ(d.from, c.deleted.from) << what;
        EXPECT_EQ(d.count, c.deleted.count) << what;
    }
}

TEST(EditRules, RecallTypesOverTheLine) {
    EXPECT_FALSE(InsertModeAfter(EditCommand::RecallOlder, true));
    EXPECT_FALSE(InsertModeAfter(EditCommand::RecallNewer, true));
    EXPECT_FALSE(InsertModeAfter(EditCommand::ToggleInsert, true));
    EXPECT_TRUE(InsertModeAfter(EditCommand::ToggleInsert, false));
    EXPECT_TRUE(InsertModeAfter(EditCommand::RecallMacro, true));
}

}  // namespace
}  // namespace zu::edit_rules
