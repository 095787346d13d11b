// The DOS 5 commands a user types daily, through the real zu binary: pipes and
// the programs on Z:, FOR, the internal commands added to DOS 5, DIR and COPY
// forms, programs that cannot run, and VER.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "e2e/DosRootTest.hpp"
#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

using Lines = std::vector<std::string>;

using Dos5CommandsTest = DosRootTest;

// The words come in an order that is neither sorted nor reversed, so both sorts must really have
// read the pipe.
TEST_F(Dos5CommandsTest, PipesFeedSortFindAndMoreAndLeaveNoFileBehind) {
    Put("WORDS.TXT", "PEAR\r\nAPPLE\r\nFIG\r\n");
    ZuResult r =
        Run("cls{Enter}type words.txt | sort{Enter}type words.txt | find \"A\" | sort /r{Enter}echo hi | more{Enter}");
    // FIND keeps PEAR and APPLE, the two words with an A, and SORT /R turns them round; FIG is
    // gone from rows 7 and 8. The blank rows 5 and 9 are the ones put before the next prompt.
    EXPECT_EQ(RowsOf(r, 1, 11),
              (Lines{"C:\\>type words.txt | sort", "APPLE", "FIG", "PEAR", "",
                     "C:\\>type words.txt | find \"A\" | sort /r", "PEAR", "APPLE", "", "C:\\>echo hi | more", "hi"}));
    // A pipe keeps its data in a file of this folder while it runs, so any name but the test's own
    // file and zu's .ZU file would be a leftover.
    for (const auto& entry : std::filesystem::directory_iterator(root.path))
        EXPECT_TRUE(entry.path().filename() == "WORDS.TXT" || entry.path().extension() == ".ZU") << entry.path();
}

TEST_F(Dos5CommandsTest, DirThroughMorePagesByTheScreensRows) {
    // A run that ends while MORE waits leaves the pipe's file, as a machine
    // switched off in the middle would: each run has a folder of its own.
    test::TempFolder other;
    // Thirty names of equal length, FILE10 to FILE39, make a listing longer than the 25 rows of
    // the screen.
    for (int i = 10; i < 40; ++i) {
        Put("FILE" + std::to_string(i) + ".DAT", "");
        WriteHostFile(other.path / ("FILE" + std::to_string(i) + ".DAT"), "");
    }
    ZuResult waiting = Run("cls{Enter}dir | more{Enter}");
    EXPECT_EQ(waiting.Row(25), "-- More --");
    // FILE27 stands right above MORE's prompt, so the next page must begin with FILE28: no line is
    // lost or shown twice.
    EXPECT_EQ(waiting.Row(24).substr(0, 6), "FILE27");
    EXPECT_EQ(waiting.End(), "-- running");
    // The space at the end of the script is the key MORE waits for.
    ZuResult done = RunZuHeadless(other.path, "cls{Enter}dir | more{Enter} ");
    // The second page goes on below the prompt, up to the listing's end.
    int more = RowOf(done, "-- More --");
    // RowOf gives 0 for text that is on no row; going on would compare row 1 with the second page.
    ASSERT_NE(more, 0);
    EXPECT_EQ(done.Row(more + 1).substr(0, 6), "FILE28");
    // The number of free bytes is not fixed by the test, so the row's form is checked and not its
    // value.
    EXPECT_TRUE(std::regex_search(done.Row(23), std::regex(R"(^ +\d+ bytes free$)"))) << done.Row(23);
    EXPECT_EQ(done.Row(25), "C:\\>");
}

TEST_F(Dos5CommandsTest, ForRunsACommandForEachFile) {
    Put("A.TXT", "ALPHA\r\n");
    Put("B.TXT", "BETA\r\n");
    // A batch file halves %% to %, so FOR's variable is doubled here and single at the prompt
    // below. The @ after DO keeps each TYPE from being echoed.
    Put("SHOW.BAT", "@for %%f in (*.txt) do @type %%f\r\n");
    ZuResult r = Run("cls{Enter}show{Enter}for %a in (a.txt) do type %a{Enter}");
    // SHOW prints the two files and nothing else, while FOR at the prompt has no @ and so shows
    // the command it made, "type a.txt", behind a prompt of its own.
    EXPECT_EQ(RowsOf(r, 1, 10), (Lines{"C:\\>show", "ALPHA", "BETA", "", "C:\\>for %a in (a.txt) do type %a", "",
                                       "C:\\>type a.txt", "ALPHA", "", "C:\\>"}));
}

TEST_F(Dos5CommandsTest, BreakVerifyTruenameAndLoadHigh) {
    std::filesystem::create_directory(root.path / "SUB");
    ZuResult r = Run(
        "cls{Enter}break on{Enter}break{Enter}verify{Enter}cd sub{Enter}truename ..\\x.txt{Enter}lh echo up{Enter}");
    EXPECT_EQ(RowsOf(r, 1, 9), (Lines{"C:\\>break on", "", "C:\\>break", "BREAK is on", "", "C:\\>verify",
                                      "VERIFY is off", "", "C:\\>cd sub"}));
    EXPECT_EQ(r.Row(RowOf(r, "C:\\SUB>truename ..\\x.txt") + 1), "C:\\X.TXT");
    EXPECT_EQ(r.Row(RowOf(r, "C:\\SUB>lh echo up") + 1), "up");
}

TEST_F(Dos5CommandsTest, DateAndTimeSetTheClockAndAskWhenGivenNothing) {
    // The second {Enter} after DATE and after TIME answers the question with an empty line, which
    // leaves the clock as it was.
    ZuResult r = Run("cls{Enter}date 12-25-26{Enter}date{Enter}{Enter}time 13:05{Enter}time{Enter}{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\>date 12-25-26");
    // DATE with a date prints nothing, so row 2 is blank and the next prompt is on row 3.
    int date = 3;
    EXPECT_EQ(r.Row(date), "C:\\>date");
    EXPECT_EQ(r.Row(date + 1), "Current date is Fri 12-25-2026");
    EXPECT_EQ(r.Row(date + 2), "Enter new date (mm-dd-yy):");
    std::string time = r.Row(RowOf(r, "Current time is"));
    // 13:05 comes back as 1:05 with a p behind it. The seconds run on during the test, so any
    // digits will do for them.
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(Current time is  1:05:\d\d\.\d\dp)"))) << time;
    EXPECT_NE(RowOf(r, "Enter new time:"), 0);
}

TEST_F(Dos5CommandsTest, DirFormsAndCopyJoiningFiles) {
    Put("A.TXT", "ONE\r\n");
    Put("B.TXT", "TWO\r\n");
    std::filesystem::create_directory(root.path / "SUB");
    Put("SUB/C.TXT", "THREE\r\n");
    ZuResult r = Run("cls{Enter}copy a.txt + b.txt all.txt{Enter}dir /b /o:-n *.txt{Enter}dir /s /b /l *.txt{Enter}");
    // Joining with + copies as text, which ends the new file with Ctrl-Z, the byte 1A. The host
    // file has the name as typed, in lower case, so it is looked up through HostFileFor.
    EXPECT_EQ(ReadHostFile(HostFileFor(root.path, "ALL.TXT")), "ONE\r\nTWO\r\n\x1A");
    EXPECT_EQ(RowsOf(r, 1, 5),
              (Lines{"C:\\>copy a.txt + b.txt all.txt", "A.TXT", "B.TXT", "        1 file(s) copied", ""}));
    // The minus turns the name order round: A comes before ALL, so ALL.TXT is listed ahead of
    // A.TXT. SUB's file is missing without /S.
    EXPECT_EQ(RowsOf(r, 6, 10), (Lines{"C:\\>dir /b /o:-n *.txt", "B.TXT", "ALL.TXT", "A.TXT", ""}));
    EXPECT_EQ(RowsOf(r, 11, 16),
              (Lines{"C:\\>dir /s /b /l *.txt", "c:\\a.txt", "c:\\all.txt", "c:\\b.txt", "c:\\sub\\c.txt", ""}));
}

TEST_F(Dos5CommandsTest, AProgramThatCannotRunSaysSoAndAsksNoCorrection) {
    // Two letters of signature with no header behind them: found as a program by its name, but
    // impossible to load.
    Put("GAME.EXE", "MZ");
    ZuResult r = Run("cls{Enter}game{Enter}");
    EXPECT_EQ(RowsOf(r, 1, 4),
              (Lines{"C:\\>game", "Cannot run GAME.EXE: not a real-mode DOS program", "", "C:\\>"}));
    // Column 5 is right behind the four characters of the prompt, so zu is waiting for a new
    // command and offers no corrected line.
    EXPECT_EQ(r.Cursor(), "4,5 line");
    EXPECT_EQ(RowOf(r, "I don't understand"), 0);
}

TEST_F(Dos5CommandsTest, ChcpUsageAndDevices) {
    ZuResult r = Run("cls{Enter}chcp{Enter}echo hi > prn{Enter}ver /?{Enter}");
    EXPECT_EQ(RowsOf(r, 1, 3), (Lines{"C:\\>chcp", "Active code page: 437", ""}));
    EXPECT_EQ(RowsOf(r, 4, 7), (Lines{"C:\\>echo hi > prn", "", "Write fault error writing device PRN", ""}));
    EXPECT_EQ(RowsOf(r, 8, 12), (Lines{"C:\\>ver /?", "Shows the version of DOS.", "", "VER", ""}));
    EXPECT_EQ(RowOf(r, "I don't understand"), 0);
    // The one entry is the file zu saves itself; a redirection that made a host file called PRN
    // would leave two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path), std::filesystem::directory_iterator()), 1);
}

TEST_F(Dos5CommandsTest, VerNamesTheStandInsOwnDos) {
    ZuResult r = Run("cls{Enter}ver{Enter}");
    EXPECT_EQ(RowsOf(r, 1, 5), (Lines{"C:\\>ver", "", "zu DOS Version 5.00", "", "C:\\>"}));
    // Every row is searched, not just VER's own.
    for (const auto& row : r.Rows()) EXPECT_EQ(row.find("MS-DOS"), std::string::npos) << row;
}

}  // namespace
}  // namespace zu::e2e
