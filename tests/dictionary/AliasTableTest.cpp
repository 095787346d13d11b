/*
 * Checks the ordered word table: searching it, and keeping its links right when entries move.
 * Positions count from 1, and a link holds the position of another entry, with 0 for none. A
 * failed search still returns a position, which is where InsertWord would put the word to keep the
 * order. Describe prints each entry as word, number and link, so one string shows the whole table
 * after a change.
 */
#include "dictionary/AliasTable.hpp"

#include <gtest/gtest.h>

#include "TableText.hpp"

namespace zu {
namespace {

using test::Describe;
using test::MakeTable;

TEST(FindWord, EmptyTableGivesPositionOne) {
    AliasTable table;
    FoundWord f = FindWord(table, Word("dir"));
    EXPECT_FALSE(f.found);
    EXPECT_EQ(f.position, 1);
}

// A miss gives the first entry that sorts after the word, or count + 1: "BB" stops at dir,
// position 2, while a word starting with byte 0x90 passes all four entries and gives 5.
TEST(FindWord, ScansInOrderIgnoringCaseOfAToZOnly) {
    AliasTable table = MakeTable({{"BAR", 0, 0}, {"dir", 0, 0}, {"DIRX", 0, 0}, {"\x82t\x82", 0, 0}});
    struct Case {
        const char* word;
        bool found;
        int position;
    } cases[] = {
        {"bar", true, 1},       {"DIR", true, 2},        {"Dirx", true, 3},
        {"\x82T\x82", true, 4}, {"\x90T\x90", false, 5},  // E acute upper case is another byte, not the same letter
        {"A", false, 1},        {"BB", false, 2},        {"DI", false, 2},
        {"DIRXA", false, 4},    {"ZZZ", false, 4},
    };
    for (const Case& c : cases) {
        FoundWord f = FindWord(table, Word(c.word));
        EXPECT_EQ(f.found, c.found) << c.word;
        EXPECT_EQ(f.position, c.position) << c.word;
    }
}

TEST(FindWord, ComparesTheFirst24Characters) {
    AliasTable table = MakeTable({{"abcdefghijklmnopqrstuvwx", 0, 0}});
    FoundWord f = FindWord(table, Line("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.position, 1);
}

// Slot 3 lies beyond the count after the removal, so whatever it still holds must not match; the
// answer is count + 1.
TEST(FindWord, NeverSeesSlotsBeyondCount) {
    AliasTable table = MakeTable({{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}});
    RemoveEntry(table, 3);
    FoundWord f = FindWord(table, Word("c"));
    EXPECT_FALSE(f.found);
    EXPECT_EQ(f.position, 3);
}

TEST(InsertWord, IntoAnEmptyTableGoesToPositionOne) {
    AliasTable table;
    table.entries[0].link = 7;  // left over from earlier use
    InsertWord(table, Word("dir"), 5, 2);
    EXPECT_EQ(Describe(table), "dir 2 0");
}

TEST(InsertWord, MovesLaterEntriesUpAndRaisesLinksFromThePosition) {
    // Inserting at 2 turns link 3 into 4 and link 2 into 3, since those entries move up; links 1
    // and 0 stay.
    AliasTable table = MakeTable({{"A", 0, 3}, {"C", 1, 0}, {"D", 2, 2}, {"E", 3, 1}});
    InsertWord(table, Word("b"), 2, 9);
    EXPECT_EQ(Describe(table), "A 0 4 | b 9 0 | C 1 0 | D 2 3 | E 3 1");
}

TEST(InsertWord, AtTheEndMovesNothing) {
    AliasTable table = MakeTable({{"A", 0, 2}, {"B", 0, 1}});
    InsertWord(table, Word("c"), 3, 0);
    EXPECT_EQ(Describe(table), "A 0 2 | B 0 1 | c 0 0");
}

TEST(RemoveEntry, LowersLinksAboveThePositionAndLeavesOneEqualToIt) {
    // Removing position 2 turns link 4 into 3 and 5 into 4; link 2 is not above the position and
    // stays 2.
    AliasTable table = MakeTable({{"A", 0, 4}, {"B", 0, 0}, {"C", 0, 2}, {"D", 0, 0}, {"E", 0, 5}});
    RemoveEntry(table, 2);
    EXPECT_EQ(Describe(table), "A 0 3 | C 0 2 | D 0 0 | E 0 4");
}

TEST(RemoveEntry, OfTheLastEntryMovesNone) {
    AliasTable table = MakeTable({{"A", 0, 2}, {"B", 0, 0}, {"C", 0, 1}});
    RemoveEntry(table, 3);
    EXPECT_EQ(Describe(table), "A 0 2 | B 0 0");
}

}  // namespace
}  // namespace zu
