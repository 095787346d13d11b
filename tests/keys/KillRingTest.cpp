/*
 * Works the kill ring and the undo list directly, without keys or keymaps, on lines written with |
 * at the cursor. The tests play the caller's part: they tell Kill and YankPop whether the command
 * before was of the same kind, and call Record before each edit, because Undo returns to the line
 * as it was recorded.
 */
#include "keys/KillRing.hpp"

#include <gtest/gtest.h>

#include "keys/LineText.hpp"
#include "keys/UndoList.hpp"

namespace zu::keys {
namespace {

using testing::LineFrom;
using testing::Marked;
using testing::Narrow;

TEST(KillRing, KillsInARowJoinTheWayTheyGo) {
    KillRing ring;
    ring.Kill(U"two", KillDirection::Backward, false);
    // With the last argument true the text joins the newest entry, backward kills in front and
    // forward kills behind: "two" becomes "one two" and then "one two three".
    ring.Kill(U"one ", KillDirection::Backward, true);
    ring.Kill(U" three", KillDirection::Forward, true);
    EXPECT_EQ(Narrow(ring.Newest()), "one two three");
    ring.Kill(U"x", KillDirection::Forward, false);
    EXPECT_EQ(ring.Size(), 2u);
    ring.Kill(U"", KillDirection::Forward, false);  // nothing killed adds nothing
    EXPECT_EQ(ring.Size(), 2u);
}

TEST(KillRing, YankPopGoesRoundTheRingInPlace) {
    KillRing ring;
    for (const char32_t* kill : {U"a", U"b", U"c"}) ring.Kill(kill, KillDirection::Forward, false);
    CharacterLine line = LineFrom("<|>");
    ASSERT_TRUE(ring.Yank(line));
    EXPECT_EQ(Marked(line), "<c|>");
    // The yank put in c, the newest. Each pop replaces that text where it stands with the next
    // older one, and after the oldest it starts again at c.
    const char* rounds[] = {"<b|>", "<a|>", "<c|>"};
    for (const char* expected : rounds) {
        ASSERT_TRUE(ring.YankPop(line, true));
        EXPECT_EQ(Marked(line), expected);
    }
    // Without a yank just before there is nothing to replace, so the line must stay as it is.
    EXPECT_FALSE(ring.YankPop(line, false));
    EXPECT_EQ(Marked(line), "<c|>");
}

TEST(KillRing, KeepsTheNewestTen) {
    KillRing ring;
    // Twelve kills, a to l, for a ring of ten.
    for (char32_t c = 'a'; c <= 'l'; ++c) ring.Kill(std::u32string(1, c), KillDirection::Forward, false);
    EXPECT_EQ(ring.Size(), KillRing::Capacity);
    CharacterLine line;
    ring.Yank(line);
    // The yank gives l, and nine pops go back from k to c. A tenth would come round to l again.
    for (int i = 0; i < 9; ++i) ring.YankPop(line, true);
    EXPECT_EQ(Marked(line), "c|");  // the oldest kept; a and b are gone
}

TEST(UndoList, UndoesBackToTheLineAsBegunAndNoFurther) {
    UndoList undo;
    CharacterLine line = LineFrom("ls|");
    undo.Start(line);
    for (char32_t c : std::u32string(U" -la")) {
        // The flag marks typing, which lets the four characters of " -la" share one undo step.
        undo.Record(line, true);
        InsertText(line, std::u32string_view(&c, 1));
    }
    // The cursor moves before Record, so undoing the kill brings it back to 2 and not to the
    // line's end.
    line.cursor = 2;
    undo.Record(line);
    KillLine(line);
    EXPECT_EQ(Marked(line), "ls|");
    ASSERT_TRUE(undo.Undo(line));
    EXPECT_EQ(Marked(line), "ls| -la");
    ASSERT_TRUE(undo.Undo(line));  // the typed run at once
    EXPECT_EQ(Marked(line), "ls|");
    EXPECT_FALSE(undo.Undo(line));
    EXPECT_EQ(Marked(line), "ls|");
}

TEST(UndoList, ARunOfTypingEndsAtTwentyAndAtOtherKeys) {
    UndoList undo;
    CharacterLine line;
    undo.Start(line);
    // 25 characters make a step of 20 and a step of 5, so one undo leaves 20.
    for (int i = 0; i < 25; ++i) {
        undo.Record(line, true);
        InsertText(line, U"x");
    }
    undo.Undo(line);
    EXPECT_EQ(line.text.size(), 20u);
    undo.Record(line, true);
    InsertText(line, U"y");
    // Without this, y and z would be one run and a single undo would take both.
    undo.EndTyping();
    undo.Record(line, true);
    InsertText(line, U"z");
    undo.Undo(line);
    EXPECT_EQ(Narrow(line.text).back(), 'y');
    // Revert skips the steps still left and goes straight to the line given to Start, which was
    // empty.
    undo.Revert(line);
    EXPECT_EQ(Marked(line), "|");
}

}  // namespace
}  // namespace zu::keys
