#include "editor/CommandHistory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.hpp"

namespace zu {
namespace {

using test::Text;

// A history on a machine, with an edit line that starts at row 2 after a prompt.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHistory(h);
        f.BeginWith(2, 5, "typed", 6);
    }
    void Store(std::string_view line) { StoreInHistory(h, Line(line)); }
    // Presses Up (or Down) count times and returns the lines shown, checking
    // each against the screen.
    std::vector<std::string> Walk(bool older, int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            f.e.insertMode = false;
            older ? RecallOlder(f.c, f.e, h) : RecallNewer(f.c, f.e, h);
            EXPECT_TRUE(f.ShowsLine()) << "recall " << i + 1;
            shown.push_back(Text(f.e));
        }
        return shown;
    }
    void ExpectIndices(int head, int tail, int recall) {
        EXPECT_EQ(h.head, head);
        EXPECT_EQ(h.tail, tail);
        EXPECT_EQ(h.recall, recall);
    }

    test::EditorFixture f;
    CommandHistory h;
};

std::vector<std::string> Lines(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }
std::vector<std::string> Empties(int n) { return std::vector<std::string>(static_cast<std::size_t>(n)); }
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(History, UpAfterResetShowsEmptySlot20) {
    EXPECT_EQ(Walk(true, 1), Empties(1));
    EXPECT_EQ(h.recall, 20);
    EXPECT_EQ(f.m.Row(2), "");
}

TEST_F(History, ThreeStoresWalkAllTwentySlotsUp) {
    for (auto line : {"x", "y", "z"}) Store(line);
    ExpectIndices(4, 4, 4);
    EXPECT_EQ(h.Slot(1), "x");
    EXPECT_EQ(h.Slot(3), "z");
    EXPECT_EQ(Walk(true, 21), Lines({"z", "y", "x"}) + Empties(17) + Lines({"z"}));
}

TEST_F(History, ThreeStoresWalkAllTwentySlotsDown) {
    for (auto line : {"x", "y", "z"}) Store(line);
    EXPECT_EQ(Walk(false, 19), Empties(16) + Lines({"x", "y", "z"}));
}

TEST_F(History, UpThenDownComesBackToHeadSlot) {
    for (auto line : {"x", "y", "z"}) Store(line);
    Walk(true, 1);
    EXPECT_EQ(Walk(false, 1), Empties(1));
    EXPECT_EQ(h.recall, 4);
}

TEST_F(History, TwentyFiveStoresKeepTheLastTwenty) {
    for (int i = 1; i <= 25; ++i) Store("line " + std::to_string(i));
    ExpectIndices(6, 6, 6);
    for (int slot = 1; slot <= 20; ++slot) {
        int line = slot <= 5 ? slot + 20 : slot;
        EXPECT_EQ(h.Slot(static_cast<std::uint8_t>(slot)), "line " + std::to_string(line)) << "slot " << slot;
    }
    EXPECT_EQ(Walk(true, 1), Lines({"line 25"}));
    EXPECT_EQ(Walk(false, 1), Lines({"line 6"}));  // the head slot holds the oldest line
}

TEST_F(History, EmptyLineTakesASlot) {
    Store("x");
    Store("");
    ExpectIndices(3, 3, 3);
    EXPECT_EQ(Walk(true, 2), Lines({"", "x"}));
}

// A ring as a dictionary file may give it: five lines, tail 1, head 6.
TEST_F(History, LoadedRingWithTailBehindHead) {
    for (auto line : {"a", "b", "c", "d", "e"}) Store(line);
    h.tail = 1;
    h.head = 6;
    h.recall = 6;
    EXPECT_EQ(Walk(true, 6), Lines({"e", "d", "c", "b", "a", ""}));
    EXPECT_EQ(h.recall, 6);
    EXPECT_EQ(Walk(false, 7), Lines({"a", "b", "c", "d", "e", "", "a"}));
}

// Head behind tail: slots 3 to 9 are unused and skipped both ways.
TEST_F(History, LoadedRingWithHeadBehindTail) {
    for (int slot = 1; slot <= 20; ++slot) h.Slot(static_cast<std::uint8_t>(slot)) = "s" + std::to_string(slot);
    h.tail = 10;
    h.head = 3;
    h.recall = 3;
    EXPECT_EQ(Walk(true, 2), Lines({"s2", "s1"}));
    EXPECT_EQ(Walk(true, 11).back(), "s10");
    EXPECT_EQ(Walk(true, 1), Lines({"s3"}));
    EXPECT_EQ(Walk(false, 1), Lines({"s10"}));
}

TEST_F(History, LoadedRingKeepsTailUntilHeadReachesIt) {
    h.tail = 4;
    h.head = 2;
    Store("p");
    ExpectIndices(3, 4, 3);
    Store("q");
    ExpectIndices(4, 4, 4);
    Store("r");
    ExpectIndices(5, 5, 5);
}

TEST_F(History, StoreWrapsFromSlot20ToSlot1) {
    h.head = h.tail = 20;
    Store("w");
    EXPECT_EQ(h.Slot(20), "w");
    ExpectIndices(1, 1, 1);
}

TEST_F(History, RecallReplacesALongerLineOnItsRow) {
    Store("ab");
    f.BeginWith(2, 5, "a much longer line", 19);
    Walk(true, 1);
    EXPECT_EQ(f.m.Row(2), "    ab");
}

}  // namespace
}  // namespace zu
