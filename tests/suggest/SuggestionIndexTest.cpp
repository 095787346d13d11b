#include "suggest/SuggestionIndex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zu::suggest {
namespace {

SuggestionIndex Index(std::initializer_list<HistoryEntry> entries) {
    SuggestionIndex index;
    for (const HistoryEntry& entry : entries) index.Add(entry);
    return index;
}

std::string BestOf(const SuggestionIndex& index, std::string_view prefix, std::string_view folder = "",
                   std::string_view previous = "", const LineCheck& check = {}) {
    return std::string(index.Best(prefix, folder, previous, check).value_or("-"));
}

TEST(SuggestionIndex, FolderThenPreviousThenCountThenRecency) {
    // Oldest first. make test ran most often, make clean most recently.
    const SuggestionIndex index = Index({
        {"git pull", "/x", "", 99},
        {"make test", "/a", "", 100},
        {"make test", "/a", "", 101},
        {"make test", "/b", "", 102},
        {"make install", "/p", "git pull", 103},
        {"make all", "/p", "", 104},
        {"make all", "/p", "", 105},
        {"make clean", "/c", "", 106},
        {"make bench", "/p", "", 107},
    });
    struct Case {
        const char* prefix;
        const char* folder;
        const char* previous;
        const char* best;
    } cases[] = {
        {"make", "", "", "make test"},             // three runs
        {"make", "/elsewhere", "", "make test"},   // a folder with no lines of its own
        {"make", "/c", "", "make clean"},          // run here, though less often
        {"make", "/p", "", "make all"},            // two runs here beat one here
        {"make", "/x", "git pull", "make install"},  // followed git pull
        {"make", "/p", "git pull", "make all"},    // the folder before the previous command
        {"make b", "/a", "", "make bench"},        // nothing here with that prefix: everywhere
        {"make te", "", "", "make test"},
        {"make test", "", "", "-"},                // nothing longer than what is typed
        {"nothing", "", "", "-"},
        {"", "", "", "make test"},
    };
    for (const Case& c : cases) EXPECT_EQ(BestOf(index, c.prefix, c.folder, c.previous), c.best) << c.prefix << " in " << c.folder << " after " << c.previous;
}

// A previous line the index does not hold (kept out of the history) gives no context.
TEST(SuggestionIndex, OnlyALineHeldCountsAsThePreviousOne) {
    const SuggestionIndex index = Index({{"make all", "", "", 1}, {"make all", "", "", 2}, {"make deploy", "", "export T=1", 3}});
    EXPECT_EQ(BestOf(index, "make", "", "export T=1"), "make all");
}

TEST(SuggestionIndex, RecencyBreaksTiesOfCountAndTimeIsBeforeOrder) {
    SuggestionIndex index = Index({{"ls -l", "", "", 0}, {"ls -a", "", "", 0}});
    EXPECT_EQ(BestOf(index, "ls"), "ls -a");  // no times: the later one
    index.Add({"ls -l", "", "", 0});
    EXPECT_EQ(BestOf(index, "ls"), "ls -l");  // two runs now
    index.Add({"ls -h", "", "", 500, 2});      // stands for two runs, with a time
    EXPECT_EQ(BestOf(index, "ls"), "ls -h");
    // A count that would wrap stays the greatest.
    const SuggestionIndex most = Index({{"ls -R", "", "", 0, UINT32_MAX}, {"ls -a", "", "", 0, 2}, {"ls -R", "", "", 0, 1}});
    EXPECT_EQ(BestOf(most, "ls"), "ls -R");
}

TEST(SuggestionIndex, LinesThatNoLongerRunAreSkippedInEveryTier) {
    SuggestionIndex index = Index({
        {"cd gone", "/h", "", 1},
        {"cd gone", "/h", "", 2},
        {"cd here", "/elsewhere", "", 3},
        {"cd old", "/h", "", 4},
    });
    const LineCheck check = [](std::string_view line) { return line != "cd gone" && line != "cd old"; };
    EXPECT_EQ(BestOf(index, "cd", "/h", "", check), "cd here");
    const LineCheck none = [](std::string_view) { return false; };
    EXPECT_EQ(BestOf(index, "cd", "/h", "", none), "cd here");  // the same prefix: the answer kept
    index.Refresh();
    EXPECT_EQ(BestOf(index, "cd", "/h", "", none), "-");
}

// A history full of lines that no longer run: each search looks at a bounded number.
TEST(SuggestionIndex, ABoundedNumberOfChecksPerSearch) {
    SuggestionIndex index;
    for (int i = 0; i < 1000; ++i) index.Add({"cd gone" + std::to_string(i), "/h", "", i});
    int checks = 0;
    const LineCheck count = [&checks](std::string_view) {
        ++checks;
        return false;
    };
    EXPECT_EQ(BestOf(index, "cd", "/h", "", count), "-");
    EXPECT_LE(checks, 2 * static_cast<int>(RankedSet::MostWalked));
    EXPECT_GT(checks, 0);
}

TEST(SuggestionIndex, TypingOnKeepsTheAnswerAndAnAddedLineCounts) {
    SuggestionIndex index = Index({{"git status", "", "", 1}, {"git stash", "", "", 2}, {"git stash", "", "", 3}});
    int checks = 0;
    const LineCheck count = [&checks](std::string_view) {
        ++checks;
        return true;
    };
    EXPECT_EQ(BestOf(index, "g", "", "", count), "git stash");
    EXPECT_EQ(BestOf(index, "git st", "", "", count), "git stash");
    EXPECT_EQ(checks, 1);  // the second answer needed no search
    EXPECT_EQ(BestOf(index, "git stat", "", "", count), "git status");
    EXPECT_EQ(BestOf(index, "git s", "", "", count), "git stash");  // shorter again: searched anew
    EXPECT_EQ(BestOf(index, "git s", "/x", "", count), "git stash");
    EXPECT_EQ(checks, 4);
    index.Add({"git show", "", "", 4});
    index.Add({"git show", "", "", 5});
    index.Add({"git show", "", "", 6});
    EXPECT_EQ(BestOf(index, "git s", "/x", "", count), "git show");
    EXPECT_EQ(BestOf(index, "git sx", "/x", "", count), "-");
    EXPECT_EQ(BestOf(index, "git sxy", "/x", "", count), "-");
}

TEST(SuggestionIndex, EmptyLinesAreNotKeptAndClearEmpties) {
    SuggestionIndex index = Index({{"", "/a", "", 1}, {"ls", "/a", "", 2}});
    EXPECT_EQ(index.Lines(), 1u);
    EXPECT_EQ(BestOf(index, "l"), "ls");
    index.Clear();
    EXPECT_EQ(index.Lines(), 0u);
    EXPECT_EQ(BestOf(index, "l"), "-");
}

// The tree of best ranks must answer as looking at every line does, while
// lines come in, run again and are searched between; so must a set small
// enough to be looked through.
void WalksAsSortingEveryLineDoes(std::size_t mostLines) {
    std::mt19937 random(28);
    std::vector<std::string> storage;
    for (int i = 0; i < 300; ++i) {
        std::string text(1 + random() % 5, ' ');
        for (char& c : text) c = "abc"[random() % 3];
        storage.push_back(text);
    }
    std::sort(storage.begin(), storage.end());
    storage.erase(std::unique(storage.begin(), storage.end()), storage.end());
    storage.resize(std::min(storage.size(), mostLines));
    TextOf texts(storage.begin(), storage.end());
    RankedSet set;
    std::vector<Rank> ranks(texts.size());
    std::vector<bool> in(texts.size());
    for (std::uint64_t order = 1; order <= 2000; ++order) {
        const LineId id = static_cast<LineId>(random() % texts.size());
        const std::uint32_t runs = 1 + random() % 2;
        const std::int64_t time = static_cast<std::int64_t>(random() % 50);
        set.Count(id, runs, time, order, texts);
        ranks[id] = {ranks[id].count + runs, std::max(ranks[id].time, time), order};
        in[id] = true;
        if (order % 7 != 0) continue;
        const std::string prefix(texts[random() % texts.size()].substr(0, random() % 3));
        std::vector<LineId> expected;
        for (LineId line = 0; line < texts.size(); ++line)
            if (in[line] && texts[line].starts_with(std::string_view(prefix))) expected.push_back(line);
        std::sort(expected.begin(), expected.end(), [&](LineId a, LineId b) { return ranks[b] < ranks[a]; });
        if (expected.size() > RankedSet::MostWalked) expected.resize(RankedSet::MostWalked);
        std::vector<LineId> walked;
        RankedSet::Walk walk = set.Lines(prefix, texts);
        while (std::optional<LineId> line = walk.Next()) walked.push_back(*line);
        ASSERT_EQ(walked, expected) << "prefix " << prefix << " after " << order;
    }
}

TEST(RankedSet, WalksAsSortingEveryLineDoes) {
    WalksAsSortingEveryLineDoes(1000);
    WalksAsSortingEveryLineDoes(RankedSet::SmallSet);
    WalksAsSortingEveryLineDoes(RankedSet::SmallSet + 1);
}

}  // namespace
}  // namespace zu::suggest
