#include "dictionary/DictionaryMerge.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TableText.hpp"
#include "dictionary/Relations.hpp"
#include "dictionary/WordOrder.hpp"

namespace zu {
namespace {

using test::Describe;
using test::MakeTable;

Dictionary WithTable(const AliasTable& table) {
    Dictionary d;
    d.aliases = table;
    d.aliases.matching = WordMatching::ExactCase;
    return d;
}

// Sessions that each learnt from the same start: the file one left, this
// session's base (its last read) and its own state now.
TEST(DictionaryMerge, AppliesOnlyThisSessionsChangesToTheFile) {
    struct Case {
        const char* what;
        std::vector<test::EntryText> base, mine, file;
        const char* merged;
    };
    const std::vector<Case> cases = {
        {"a word learnt elsewhere stays beside one learnt here",
         {},
         {{"fooone", 0, 2}, {"ls", 0, 0}},
         {{"footwo", 0, 2}, {"ls", 0, 0}},
         "fooone 0 3 | footwo 0 3 | ls 0 0"},
        {"a word forgotten here stays forgotten, with what leads to it",
         {{"gti", 1, 2}, {"git", 0, 0}},
         {},
         {{"gti", 1, 2}, {"git", 0, 0}, {"gtt", 0, 2}},
         ""},
        {"a word both changed: this later save wins",
         {{"ls", 0, 0}, {"sl", 0, 1}},
         {{"ls", 0, 0}, {"sl", 2, 1}},
         {{"ls", 0, 0}, {"sl", 1, 1}},
         "ls 0 0 | sl 2 1"},
        {"a word only the other changed keeps its change",
         {{"ls", 0, 0}, {"sl", 0, 1}},
         {{"ls", 0, 0}, {"sl", 0, 1}},
         {{"ls", 0, 0}, {"sl", 2, 1}},
         "ls 0 0 | sl 2 1"},
        {"a word forgotten elsewhere that this session did not touch stays gone",
         {{"ls", 0, 0}, {"sl", 0, 1}},
         {{"ls", 0, 0}, {"sl", 0, 1}},
         {},
         ""},
        {"a link to a word the file lost brings the word back",
         {},
         {{"mkae", 0, 2}, {"make", 0, 0}},
         {},
         "make 0 0 | mkae 0 1"},
        {"two sessions linking two words to each other leave a chain that ends",
         {{"a", 0, 0}, {"b", 0, 0}},
         {{"a", 0, 2}, {"b", 0, 0}},
         {{"a", 0, 0}, {"b", 0, 1}},
         "a 0 2 | b 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dictionary file = WithTable(MakeTable(c.file));
        MergeChanges(WithTable(MakeTable(c.base)), WithTable(MakeTable(c.mine)), file);
        EXPECT_EQ(Describe(file.aliases), c.merged);
    }
}

TEST(DictionaryMerge, EpsilonMacrosAndHistoryWhereThisSessionChangedThem) {
    Dictionary base;
    Dictionary mine = base;
    Dictionary file = base;
    mine.macros.Macro(2) = Word("git status");
    file.macros.Macro(3) = Word("make");
    file.Epsilon = 5;
    StoreInHistory(mine.history, Line("echo mine"));
    MergeChanges(base, mine, file);
    EXPECT_EQ(file.macros.Macro(2).View(), "git status");
    EXPECT_EQ(file.macros.Macro(3).View(), "make");
    EXPECT_EQ(file.Epsilon, 5);
    EXPECT_EQ(file.history.Slot(1).View(), "echo mine");

    Dictionary later = file;
    later.Epsilon = 2;
    MergeChanges(file, later, file);
    EXPECT_EQ(file.Epsilon, 2);
}

// A full table gives room to this session's words first.
TEST(DictionaryMerge, AFullTableMakesRoomForThisSessionsWord) {
    Dictionary file;
    file.aliases.matching = WordMatching::ExactCase;
    for (int i = 0; i < AliasTable::Capacity; ++i) {
        Word word(("w" + std::to_string(1000 + i)).c_str());
        InsertWord(file.aliases, word, FindWord(file.aliases, word).position, 0);
    }
    Dictionary base = WithTable(MakeTable({}));
    Dictionary mine = WithTable(MakeTable({{"zz", 0, 0}}));
    MergeChanges(base, mine, file);
    EXPECT_EQ(file.aliases.count, AliasTable::Capacity);
    EXPECT_TRUE(FindWord(file.aliases, Word("zz")).found);
}

// Whatever three sessions' tables are, the merged one keeps the table's
// rules: sorted, links to entries, every chain ending.
TEST(DictionaryMerge, AnyTablesMergeIntoAWholeTable) {
    std::mt19937 random(7);
    auto table = [&random] {
        Dictionary d;
        d.aliases.matching = WordMatching::ExactCase;
        int words = static_cast<int>(random() % 40);
        for (int i = 0; i < words; ++i) {
            Word word(("w" + std::to_string(random() % 60)).c_str());
            Word target(("w" + std::to_string(random() % 60)).c_str());
            Relate(d.aliases, target, word, static_cast<std::uint8_t>(random() % 4));
            if (random() % 5 == 0) ForgetWord(d.aliases, FindWord(d.aliases, word).position);
        }
        return d;
    };
    for (int round = 0; round < 500; ++round) {
        Dictionary base = table(), mine = table(), file = table();
        MergeChanges(base, mine, file);
        const AliasTable& t = file.aliases;
        for (std::uint16_t p = 1; p <= t.count; ++p) {
            ASSERT_LE(t.Entry(p).link, t.count) << round;
            ASSERT_NE(t.Entry(p).link, p) << round;
            if (p > 1) {
                ASSERT_LT(CompareWords(t.Entry(p - 1).word, t.Entry(p).word, t.matching), 0) << round;
            }
            std::uint16_t at = p;
            for (int steps = 0; t.Entry(at).link != 0; ++steps) {
                ASSERT_LE(steps, t.count) << "a ring, round " << round;
                at = t.Entry(at).link;
            }
        }
        for (std::uint16_t p = 1; p <= mine.aliases.count; ++p) {
            const AliasEntry& e = mine.aliases.Entry(p);
            FoundWord before = FindWord(base.aliases, e.word);
            bool changed = !before.found || base.aliases.Entry(before.position).uses != e.uses;
            if (changed) {
                EXPECT_TRUE(FindWord(t, e.word).found) << e.word.View() << " round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace zu
