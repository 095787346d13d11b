// A table of exact case, as the shell mode keeps: words are the shell's
// commands, which match only in their own case.
#include <gtest/gtest.h>

#include <string>

#include "TableText.hpp"
#include "correction/CorrectionBands.hpp"
#include "dictionary/Relations.hpp"
#include "dictionary/TableRepair.hpp"
#include "dictionary/WordOrder.hpp"

namespace zu {
namespace {

using test::Describe;

AliasTable ExactTable() {
    AliasTable table;
    table.matching = WordMatching::ExactCase;
    return table;
}

TEST(ExactCase, WordsMatchAndSortByTheirBytes) {
    AliasTable table = ExactTable();
    ASSERT_EQ(Relate(table, Word("Rscript"), Word("rscirpt"), 0), RelateOutcome::Related);
    ASSERT_EQ(Relate(table, Word("rscript"), Word("RSCRIPT"), 0), RelateOutcome::Related);
    // Targets keep their case; upper case sorts before lower case.
    EXPECT_EQ(Describe(table), "RSCRIPT 0 4 | Rscript 0 0 | rscirpt 0 2 | rscript 0 0");
    EXPECT_FALSE(FindWord(table, Word("RScript")).found);
    Line typed("rscirpt");
    TranslateCommandWord(table, typed, 0);
    EXPECT_EQ(typed.View(), "Rscript");
    Line other("Rscirpt");
    TranslateCommandWord(table, other, 0);
    EXPECT_EQ(other.View(), "Rscirpt");
}

// A misspelling is told from the word it stands for by its link, so LIST
// shows the same pairs whatever case the words are in.
TEST(ExactCase, MisspellingsAreThoseWithALink) {
    AliasTable table = ExactTable();
    Relate(table, Word("git"), Word("gti"), 0);
    Relate(table, Word("GIT2"), Word("Git2"), 0);
    EXPECT_TRUE(ListedAsMisspelling(table, table.Entry(FindWord(table, Word("gti")).position)));
    EXPECT_TRUE(ListedAsMisspelling(table, table.Entry(FindWord(table, Word("Git2")).position)));
    EXPECT_FALSE(ListedAsMisspelling(table, table.Entry(FindWord(table, Word("git")).position)));
    EXPECT_FALSE(ListedAsMisspelling(table, table.Entry(FindWord(table, Word("GIT2")).position)));
    // The virtual PC's rule is by case, as it always was.
    AliasTable pc;
    Relate(pc, Word("GIT"), Word("GTI"), 0);
    EXPECT_EQ(Describe(pc), "git 0 0 | GTI 0 1");
    EXPECT_TRUE(ListedAsMisspelling(pc, pc.Entry(2)));
    EXPECT_FALSE(ListedAsMisspelling(pc, pc.Entry(1)));
}

TEST(ExactCase, RepairKeepsWordsThatDifferOnlyInCase) {
    AliasTable table = test::MakeTable({{"ls", 0, 0}, {"LS", 0, 0}, {"Ls", 0, 1}});
    table.matching = WordMatching::ExactCase;
    RepairTable(table);
    EXPECT_EQ(Describe(table), "LS 0 0 | Ls 0 3 | ls 0 0");
}

// The bands are the virtual PC's in either table.
TEST(ExactCase, BandsAreTheVirtualPcs) {
    struct Case {
        int uses, epsilon;
        Band band;
    } cases[] = {{0, 3, Band::Ask},  {1, 3, Band::Think},  {7, 20, Band::Think}, {2, 3, Band::Sure},
                 {3, 4, Band::Sure}, {4, 5, Band::Assume}, {3, 3, Band::Silent}, {9, 3, Band::Silent}};
    for (WordMatching matching : {WordMatching::IgnoreCase, WordMatching::ExactCase}) {
        for (const Case& c : cases) {
            AliasTable table;
            table.matching = matching;
            Relate(table, Word("echo"), Word("ehco"), static_cast<std::uint8_t>(c.uses));
            Assessment a = AssessFailure(table, Word("ehco"), static_cast<std::uint8_t>(c.epsilon));
            EXPECT_EQ(a.band, c.band) << c.uses << "/" << c.epsilon;
            EXPECT_EQ(a.suggestion.View(), "echo");
        }
    }
}

}  // namespace
}  // namespace zu
