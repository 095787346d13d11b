#include "dictionary/Relations.hpp"

#include <gtest/gtest.h>

#include <string>

#include "TableText.hpp"

namespace zu {
namespace {

using test::Describe;
using test::MakeTable;

// A table with count entries "W001".. in order, all unlinked.
AliasTable NumberedTable(int count) {
    AliasTable table;
    for (int i = 1; i <= count; ++i) {
        std::string word = "W" + std::to_string(1000 + i);
        table.Entry(static_cast<std::uint16_t>(i)).word = std::string_view(word);
        table.count = static_cast<std::uint16_t>(i);
    }
    return table;
}

class Relations : public ::testing::Test {
protected:
    RelateOutcome Learn(const char* target, const char* misspelt, std::uint8_t uses = 0) {
        return Relate(table, Word(target), Word(misspelt), uses);
    }
    std::string Translate(const char* word, std::uint8_t threshold) {
        Line line(word);
        TranslateCommandWord(table, line, threshold);
        return std::string(line.View());
    }

    AliasTable table;
};

TEST_F(Relations, CountsTheFirstEpsilonUsesThenTranslates) {
    ASSERT_EQ(Learn("DIR", "DRI"), RelateOutcome::Related);
    EXPECT_EQ(Describe(table), "dir 0 0 | DRI 0 1");
    for (int typed = 1; typed <= 3; ++typed) {
        EXPECT_EQ(Translate("DRI", 3), "DRI") << typed;
        EXPECT_EQ(table.Entry(2).uses, typed);
    }
    EXPECT_EQ(Translate("DRI", 3), "dir");
    EXPECT_EQ(table.Entry(2).uses, 3);
}

TEST_F(Relations, FollowsTheWholeChainAndCountsOnlyTheFirstEntry) {
    table = MakeTable({{"A", 5, 2}, {"B", 1, 3}, {"c", 1, 0}});
    EXPECT_EQ(Translate("a", 3), "c");
    EXPECT_EQ(Describe(table), "A 5 2 | B 1 3 | c 1 0");
    EXPECT_EQ(Translate("C", 1), "c");  // a target with enough uses comes back in its stored case
}

TEST_F(Relations, ThresholdZeroTranslatesWithoutCounting) {
    table = MakeTable({{"A", 0, 2}, {"b", 0, 0}});
    EXPECT_EQ(Translate("A", 0), "b");
    EXPECT_EQ(Translate("B", 0), "b");
    EXPECT_EQ(Describe(table), "A 0 2 | b 0 0");
    EXPECT_EQ(Translate("UNKNOWN", 0), "UNKNOWN");
}

TEST_F(Relations, NewMisspeltWordMovesUpWhenItsTargetSortsBefore) {
    table = MakeTable({{"M", 0, 0}});
    ASSERT_EQ(Learn("COPY", "XCPY", 4), RelateOutcome::Related);
    EXPECT_EQ(Describe(table), "copy 4 0 | M 0 0 | XCPY 4 1");
}

TEST_F(Relations, ExistingMisspeltWordKeepsItsUsesAndIsRepointed) {
    table = MakeTable({{"copy", 0, 0}, {"XCPY", 7, 1}});
    ASSERT_EQ(Learn("XCOPY", "XCPY", 0), RelateOutcome::Related);
    EXPECT_EQ(Describe(table), "copy 0 0 | xcopy 0 0 | XCPY 7 2");
}

TEST_F(Relations, TargetStoredInUpperCaseIsFoundWithoutACopy) {
    table = MakeTable({{"DIR", 2, 0}});
    ASSERT_EQ(Learn("dir", "DRI"), RelateOutcome::Related);
    EXPECT_EQ(Describe(table), "DIR 2 0 | DRI 0 1");
}

TEST_F(Relations, At253TwoNewWordsFillTheTable) {
    table = NumberedTable(253);
    ASSERT_EQ(Learn("ZZA", "ZZB"), RelateOutcome::Related);
    EXPECT_EQ(table.count, 255);
    EXPECT_EQ(table.Entry(255).link, 254);
}

// Its callers say so: the meta-command's and the driver's tests pin the message.
TEST_F(Relations, At254EvenKnownWordsAreRefused) {
    table = NumberedTable(254);
    AliasTable before = table;
    EXPECT_EQ(Learn("W1001", "W1002"), RelateOutcome::TableFull);
    EXPECT_EQ(Describe(table), Describe(before));
}

TEST_F(Relations, RefusesEveryRelationThatWouldLeadBackToTheMisspeltWord) {
    table = MakeTable({{"A", 9, 2}, {"b", 0, 3}, {"C", 0, 0}});
    struct Case {
        const char* target;
        const char* misspelt;
    } cases[] = {
        {"cd", "CD"},  // the same word apart from case
        {"a", "C"},    // A leads to C through b
        {"b", "C"},
        {"c", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Learn(c.target, c.misspelt), RelateOutcome::WouldLoop) << c.target << " = " << c.misspelt;
        EXPECT_EQ(Describe(table), "A 9 2 | b 0 3 | C 0 0");
    }
    EXPECT_EQ(Learn("a", "b"), RelateOutcome::WouldLoop);
    EXPECT_EQ(Learn("x", "b"), RelateOutcome::Related);  // only a way back is refused
}

TEST_F(Relations, TrimsBothWordsAndRefusesAnEmptyOne) {
    EXPECT_EQ(Learn("   ", "DRI"), RelateOutcome::EmptyWord);
    EXPECT_EQ(Learn("dir", ""), RelateOutcome::EmptyWord);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(Learn("  dir x ", " DRI "), RelateOutcome::Related);
    EXPECT_EQ(Describe(table), "dir x 0 0 | DRI 0 1");
}

TEST_F(Relations, WalksEndOnAChainThatLoops) {
    table = MakeTable({{"A", 9, 2}, {"B", 9, 3}, {"C", 9, 1}, {"d", 0, 0}});
    std::string end = Translate("A", 3);
    EXPECT_TRUE(end == "A" || end == "B" || end == "C") << end;
    EXPECT_FALSE(AlreadyRelated(table, Word("A"), Word("d")));
    EXPECT_TRUE(AlreadyRelated(table, Word("A"), Word("C")));
    ForgetWord(table, 2);
    EXPECT_EQ(Describe(table), "d 0 0");
}

TEST(AlreadyRelated, FollowsLinksToTheSecondWordStoredAsGiven) {
    AliasTable table = MakeTable({{"A", 0, 2}, {"B", 0, 4}, {"C", 0, 0}, {"d", 0, 0}, {"E", 0, 3}});
    struct Case {
        const char* a;
        const char* b;
        bool related;
    } cases[] = {
        {"a", "d", true},    {"B", "d", true},  {"d", "d", true},  // a word already is itself
        {"A", "D", false},                                         // stored in lower case, asked for in upper
        {"E", "C", true},    {"E", "c", false},                    // reached, but not stored as asked
        {"A", "c", false},   {"C", "d", false},                    // not on the chain
        {"x", "d", false},   {"a", "x", false},                    // absent
        {" a ", "d ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(AlreadyRelated(table, Word(c.a), Word(c.b)), c.related) << c.a << " " << c.b;
}

TEST(ForgetWord, OfATargetRemovesEveryChainLeadingToIt) {
    // cd <- CDD <- CDDD, cd <- CHD; dir stays, and so does its misspelling.
    AliasTable table =
        MakeTable({{"cd", 0, 0}, {"CDD", 1, 1}, {"CDDD", 2, 2}, {"CHD", 3, 1}, {"dir", 0, 0}, {"DRI", 4, 5}});
    ForgetWord(table, 1);
    EXPECT_EQ(Describe(table), "dir 0 0 | DRI 4 1");
}

TEST(ForgetWord, OfAMisspeltWordLeavesItsTarget) {
    AliasTable table = MakeTable({{"CDD", 1, 3}, {"CDDD", 2, 1}, {"cd", 0, 0}});
    ForgetWord(table, 1);
    EXPECT_EQ(Describe(table), "cd 0 0");
}

TEST(ForgetWord, RemovesNeighboursMarkedTogether) {
    AliasTable table = MakeTable({{"A", 0, 0}, {"B", 0, 4}, {"C", 0, 4}, {"d", 0, 0}, {"E", 0, 1}});
    ForgetWord(table, 4);
    EXPECT_EQ(Describe(table), "A 0 0 | E 0 1");
}

TEST(ForgetWord, AlsoRemovesAWordThatWasTheMarkerItself) {
    AliasTable table = MakeTable({{"*", 0, 0}, {"A", 0, 1}, {"b", 0, 0}, {"C", 0, 3}});
    ForgetWord(table, 4);
    EXPECT_EQ(Describe(table), "b 0 0");
}

}  // namespace
}  // namespace zu
