#include "correction/CorrectionDialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

constexpr ScreenPos MessageRow10 = 0x0A01;

// The interpreter has just said "Bad command or file name" on row 10 and put
// its prompt on row 12; the dialog runs for the failed word.
class Dialog : public ::testing::Test {
protected:
    Dialog() {
        Put(10, "Bad command or file name");
        Put(12, "C:\\>");
        m.PutCursor(12, 5);
        correction.ErrorPosition = MessageRow10;
        correction.CorrectionWord = "UNTOUCHED";
    }

    void Put(int row, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            m.screen().SetCell(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(i),
                               {static_cast<std::uint8_t>(text[i]), 0x07});
    }

    // DRI has learnt that it stands for dir.
    void Learnt(std::uint8_t uses) {
        table.count = 2;
        table.Entry(1) = {Word("dir"), 0, 0};
        table.Entry(2) = {Word("DRI"), uses, 1};
    }

    void Run(std::string_view keys, std::uint8_t epsilon = 3, std::string_view failed = "DRI") {
        m.Type(keys);
        CorrectionDialog(c, table, epsilon, Line(failed), correction);
        EXPECT_TRUE(m.face().pending.empty()) << "keys left unread";
    }

    std::vector<std::string> Rows(int from, int to) const {
        std::vector<std::string> rows;
        for (int r = from; r <= to; ++r) rows.push_back(m.Row(r));
        return rows;
    }

    void ExpectCursor(int row, int column) const {
        EXPECT_EQ(m.CursorRow(), row);
        EXPECT_EQ(m.CursorColumn(), column);
    }

    test::TestMachine m;
    PcConsole c{m.platform()};
    AliasTable table;
    Correction correction;
};

TEST_F(Dialog, AsksForAnUnknownWordAndLearnsTheAnswer) {
    Run("dir\r");
    EXPECT_EQ(Rows(9, 14), (std::vector<std::string>{
                               "",
                               "I don't understand \"DRI\" as it is not a valid DOS command nor",
                               "is it a valid filename.   Please enter either the correct spelling, or",
                               "the command you really meant (without any parameters), and",
                               "press [Enter]:dir",
                               "",
                           }));
    // Back where the answer began, so that what runs next starts below it.
    ExpectCursor(13, 15);
    EXPECT_EQ(correction.CorrectionWord, "DIR");
    EXPECT_TRUE(correction.LearnCorrection);
}

TEST_F(Dialog, AsksForAWordWithoutTargetAndForgetsItsUses) {
    table.count = 1;
    table.Entry(1) = {Word("DRI"), 5, 0};
    Run("dir\r");
    EXPECT_EQ(m.Row(10), "I don't understand \"DRI\" as it is not a valid DOS command nor");
    EXPECT_EQ(table.Entry(1).uses, 0);
    EXPECT_TRUE(correction.LearnCorrection);
}

TEST_F(Dialog, ThinkBandProposesAndEnterAccepts) {
    Learnt(1);
    Run("\r");
    EXPECT_EQ(Rows(9, 14), (std::vector<std::string>{
                               "",
                               "I think you meant to say \"dir\" instead of \"DRI\",",
                               "but I'm not sure.  If this is what you meant, press [Enter], otherwise",
                               "enter the correct spelling, or the command you really meant,",
                               "and press [Enter]:",
                               "",
                           }));
    ExpectCursor(13, 19);
    EXPECT_EQ(correction.CorrectionWord, "dir");
    EXPECT_FALSE(correction.LearnCorrection);
}

TEST_F(Dialog, SureBandScreen) {
    Learnt(2);
    Run("\r");
    EXPECT_EQ(Rows(9, 14), (std::vector<std::string>{
                               "",
                               "I'm sure you meant to say \"dir\" instead of \"DRI\".",
                               "If this is what you meant, press [Enter], otherwise enter",
                               "the correct spelling, or the command you really meant,",
                               "and press [Enter]:",
                               "",
                           }));
    ExpectCursor(13, 19);
    EXPECT_EQ(correction.CorrectionWord, "dir");
}

TEST_F(Dialog, AssumeBandScreen) {
    Learnt(4);
    Run("\r", 5);
    EXPECT_EQ(Rows(9, 13), (std::vector<std::string>{
                               "",
                               "I assume you meant to say \"dir\" instead of \"DRI.\"",
                               "If this is what you meant, press [Enter], otherwise enter",
                               "the command you really meant, and press [Enter]:",
                               "",
                           }));
    ExpectCursor(12, 49);
    EXPECT_EQ(correction.CorrectionWord, "dir");
    EXPECT_FALSE(correction.LearnCorrection);
}

TEST_F(Dialog, SilentBandErasesTheMessageAndAsksNothing) {
    Learnt(3);
    Run("");
    EXPECT_EQ(Rows(9, 12), (std::vector<std::string>{"", "", "", "C:\\>"}));
    ExpectCursor(9, 1);
    EXPECT_EQ(correction.CorrectionWord, "UNTOUCHED");
    EXPECT_FALSE(correction.LearnCorrection);
    EXPECT_EQ(table.Entry(2).uses, 3);
}

// Row 1 has no row above it: the cursor stays on row 1.
TEST_F(Dialog, SilentBandOnTheTopRowStaysThere) {
    Put(1, "Bad command or file name");
    correction.ErrorPosition = 0x0101;
    Learnt(3);
    Run("");
    EXPECT_EQ(m.Row(1), "");
    ExpectCursor(1, 1);
}

TEST_F(Dialog, BandBoundaries) {
    struct Case {
        std::uint8_t uses;
        std::uint8_t epsilon;
        std::string_view opening;  // empty: silent
    };
    constexpr Case cases[] = {
        {0, 3, "I don't understand"},  // a link but no use yet
        {1, 254, "I think"},          {7, 20, "I think"},     {8, 20, "I'm sure"}, {3, 4, "I'm sure"},
        {4, 5, "I assume"},           {253, 254, "I assume"}, {5, 5, ""},          {255, 3, ""},
    };
    for (const Case& k : cases) {
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        AliasTable t;
        t.count = 2;
        t.Entry(1) = {Word("dir"), 0, 0};
        t.Entry(2) = {Word("DRI"), k.uses, 1};
        Correction result;
        result.ErrorPosition = MessageRow10;
        if (!k.opening.empty()) fresh.Type("dir\r");
        CorrectionDialog(console, t, k.epsilon, Line("DRI"), result);
        std::string row = fresh.Row(10);
        EXPECT_EQ(row.substr(0, k.opening.size()), k.opening) << int(k.uses) << "/" << int(k.epsilon);
        if (k.opening.empty()) {
            EXPECT_EQ(row, "") << int(k.uses) << "/" << int(k.epsilon);
        }
    }
}

TEST_F(Dialog, SuggestionInOtherCaseOrWithSpacesIsAnAcceptance) {
    for (std::string_view reply : {"DIR\r", "Dir\r", "  dir \r", "    \r"}) {
        Learnt(1);
        correction.LearnCorrection = true;
        Run(reply);
        EXPECT_FALSE(correction.LearnCorrection) << reply;
        EXPECT_EQ(correction.CorrectionWord, "dir") << reply;
    }
}

TEST_F(Dialog, AReplacementIsLearntUpperCased) {
    Learnt(2);
    Run("copy\r");
    EXPECT_TRUE(correction.LearnCorrection);
    EXPECT_EQ(correction.CorrectionWord, "COPY");
    EXPECT_EQ(m.Row(13), "and press [Enter]:copy");
    ExpectCursor(13, 19);
}

TEST_F(Dialog, AProposalAnswerKeepsTwelveCharacters) {
    Learnt(1);
    Run("abcdefghijklmno\r");
    EXPECT_EQ(correction.CorrectionWord, "ABCDEFGHIJKL");
    // A cut that ends just after an inner space leaves no space behind.
    Learnt(1);
    Run("  abcdefghijk lmn\r");
    EXPECT_EQ(correction.CorrectionWord, "ABCDEFGHIJK");
    EXPECT_TRUE(correction.LearnCorrection);
}

TEST_F(Dialog, TheAskedAnswerKeepsTwentyFourCharacters) {
    Run("abcdefghijklmno\r");
    EXPECT_EQ(correction.CorrectionWord, "ABCDEFGHIJKLMNO");
    Run("abcdefghijklmnopqrstuvwxyz0123\r");
    EXPECT_EQ(correction.CorrectionWord, "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(Dialog, AskedAgainUntilTheAnswerHasMoreThanSpaces) {
    Run("\r   \r  dir  \r");
    EXPECT_EQ(correction.CorrectionWord, "DIR");
    EXPECT_TRUE(correction.LearnCorrection);
    // Every answer after the first is read where the first began, and the
    // question above it stays whole.
    ExpectCursor(13, 15);
    EXPECT_EQ(m.Row(13, false).substr(0, 21), "press [Enter]:  dir  ");
    EXPECT_EQ(m.Row(12), "the command you really meant (without any parameters), and");
    EXPECT_EQ(m.Row(14), "");
}

TEST_F(Dialog, AnswerOnTheBottomRowReturnsWhereItBegan) {
    Put(22, "Bad command or file name");
    correction.ErrorPosition = 0x1601;
    m.PutCursor(24, 5);
    Run("dir\r");
    // The answer's line feed scrolled the screen up by one row.
    EXPECT_EQ(m.Row(24), "press [Enter]:dir");
    EXPECT_EQ(m.Row(21), "I don't understand \"DRI\" as it is not a valid DOS command nor");
    ExpectCursor(24, 15);
}

// An answer that runs on to the next row: the cursor ends on its last row,
// whether or not its rows scrolled the screen, so that what the corrected
// line prints starts below the whole answer.
TEST_F(Dialog, ALongAnswerLeavesTheCursorOnItsLastRow) {
    struct Case {
        int messageRow;
        int answerLength;
        int beganRow;  // where the answer's first cell is afterwards
        int lastRow;   // the row that holds its last character
    };
    constexpr Case cases[] = {
        {10, 70, 13, 14},  // ends on the row below
        {10, 66, 13, 14},  // fills its row to column 80 exactly: its last row is empty
        {21, 70, 23, 24},  // its second row is the bottom row: one scroll
        {22, 70, 23, 24},  // begins on the bottom row: two scrolls
    };
    for (const Case& k : cases) {
        test::TestMachine fresh;
        PcConsole console(fresh.platform());
        Correction result;
        result.ErrorPosition = MakeScreenPos(static_cast<std::uint8_t>(k.messageRow), 1);
        std::string answer(static_cast<std::size_t>(k.answerLength), 'a');
        fresh.Type(answer + "\r");
        CorrectionDialog(console, table, 3, Line("DRI"), result);
        EXPECT_EQ(fresh.CursorRow(), k.lastRow) << k.messageRow << "/" << k.answerLength;
        EXPECT_EQ(fresh.CursorColumn(), 15) << k.messageRow << "/" << k.answerLength;
        EXPECT_EQ(fresh.Row(k.beganRow), "press [Enter]:" + answer.substr(0, 66)) << k.messageRow;
        EXPECT_EQ(fresh.Row(k.lastRow), answer.substr(66)) << k.messageRow;
    }
}

// Esc leaves the dialog at once: nothing is learnt, and a refused proposal
// starts its word's uses again, so that it never becomes silent.
TEST_F(Dialog, EscLeavesTheDialogAndLearnsNothing) {
    Run("qwe\x1B");
    EXPECT_TRUE(correction.Cancelled);
    EXPECT_FALSE(correction.LearnCorrection);
    EXPECT_EQ(correction.CorrectionWord, "UNTOUCHED");
    EXPECT_EQ(m.Row(13), "press [Enter]:qwe");
    ExpectCursor(13, 15);

    Learnt(2);
    Run("\x1B");
    EXPECT_TRUE(correction.Cancelled);
    EXPECT_FALSE(correction.LearnCorrection);
    EXPECT_EQ(table.Entry(2).uses, 0);
    EXPECT_EQ(table.Entry(2).link, 1);

    Learnt(1);
    Run("\r");
    EXPECT_FALSE(correction.Cancelled) << "a later dialog starts afresh";
}

TEST_F(Dialog, TheAskMessageIsCutAt255Characters) {
    std::string word(100, 'W');
    Run("dir\r", 3, word);
    EXPECT_EQ(m.Row(10), "I don't understand \"" + word.substr(0, 60));
    EXPECT_EQ(m.Row(11), word.substr(60) + "\" as it is not a valid DOS command nor");
    EXPECT_EQ(m.Row(12), "is it a valid filename.   Please enter either the correct spelling, or");
    // 232 characters stand before this row; 23 more fill the message.
    EXPECT_EQ(m.Row(13), "the command you really dir");
    EXPECT_EQ(correction.CorrectionWord, "DIR");
}

}  // namespace
}  // namespace zu
