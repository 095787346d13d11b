// BREAK, VERIFY, CTTY, LH, TRUENAME, and DATE and TIME that set the clock.
#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;
using SystemCommandsTest = InterpreterTest;

struct SwitchCase {
    const char* keys;
    const char* lastShown;
};

class SwitchForms : public InterpreterTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchForms, ShowAndSetTheSwitch) {
    Run(GetParam().keys);
    EXPECT_EQ(requests.back().rowTwoAbove, GetParam().lastShown) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(BreakAndVerify, SwitchForms,
                         ::testing::Values(SwitchCase{"break\r", "BREAK is off"},
                                           SwitchCase{"break on\rbreak\r", "BREAK is on"},
                                           SwitchCase{"break ON\rbreak off\rbreak\r", "BREAK is off"},
                                           SwitchCase{"break maybe\r", "Must specify ON or OFF"},
                                           SwitchCase{"verify\r", "VERIFY is off"},
                                           SwitchCase{"verify on\rverify\r", "VERIFY is on"},
                                           SwitchCase{"verify 1\r", "Must specify ON or OFF"}));

TEST_F(SystemCommandsTest, TheSwitchesAreDosOwnAndOutliveTheInterpreter) {
    Run("command\rbreak on\rexit\rbreak\r");
    EXPECT_EQ(requests.back().rowTwoAbove, "BREAK is on");
}

TEST_F(SystemCommandsTest, CttyNulSilencesTheConsoleUntilCttyCon) {
    Put("QUIET.BAT", "@ctty nul\r\necho hidden\r\ndir\r\n@ctty con\r\n@echo back\r\n");
    Run("quiet\r");
    EXPECT_EQ(RowsAfter("C:\\>quiet"), Lines{"back"});
}

TEST_F(SystemCommandsTest, CttyKnowsOnlyTheConsoleAndNul) {
    Run("ctty aux\rctty\r");
    EXPECT_EQ(RowAfter("C:\\>ctty aux"), "Invalid device");
    EXPECT_EQ(RowAfter("C:\\>ctty"), "Required parameter missing");
}

// The screen has code page 437 and no other.
TEST_F(SystemCommandsTest, ChcpShowsTheOnePageThereIs) {
    Run("chcp\rchcp 437\rchcp 850\rchcp x\r");
    EXPECT_EQ(RowAfter("C:\\>chcp"), "Active code page: 437");
    EXPECT_EQ(RowAfter("C:\\>chcp 437"), "");
    EXPECT_EQ(RowAfter("C:\\>chcp 850"), "Code page 850 not prepared for system");
    EXPECT_EQ(RowAfter("C:\\>chcp x"), "Invalid code page");
}

TEST_F(SystemCommandsTest, LoadHighRunsTheProgramAsItIs) {
    Put("HELLO.BAT", "@echo hello from high\r\n");
    Run("lh hello\rloadhigh /L:1,4000 echo one\rlh\r");
    EXPECT_EQ(RowAfter("C:\\>lh hello"), "hello from high");
    EXPECT_EQ(RowAfter("C:\\>loadhigh /L:1,4000 echo one"), "one");
    EXPECT_EQ(RowAfter("C:\\>lh"), "Required parameter missing");
}

struct TrueNameCase {
    const char* path;
    const char* shown;
};

class TrueNameForms : public InterpreterTest, public ::testing::WithParamInterface<TrueNameCase> {};

TEST_P(TrueNameForms, GiveTheFullName) {
    MakeFolder("GAMES/DOOM");
    std::string command = "truename" + std::string(GetParam().path);
    Run("cd games\r" + command + "\r");
    EXPECT_EQ(RowAfter("C:\\GAMES>" + command), GetParam().shown) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, TrueNameForms,
                         ::testing::Values(TrueNameCase{"", "C:\\GAMES"}, TrueNameCase{" doom", "C:\\GAMES\\DOOM"},
                                           TrueNameCase{" ..\\x.txt", "C:\\X.TXT"},
                                           TrueNameCase{" \\games\\.\\doom\\", "C:\\GAMES\\DOOM"},
                                           TrueNameCase{" z:command.com", "Z:\\COMMAND.COM"},
                                           TrueNameCase{" nowhere\\x", "Path not found"}));

// --- DATE and TIME ---

TEST_F(SystemCommandsTest, DateSetsTheClockForTheRun) {
    Run("date 02-29-24\rdate\r\rdate 12/31/1999\rdate\r\r");
    std::vector<std::string> rows = RowsAfter("C:\\>date 02-29-24");
    EXPECT_TRUE(rows.empty()) << rows.front();
    EXPECT_EQ(RowsAfter("C:\\>date").front(), "Current date is Thu 02-29-2024");
    EXPECT_TRUE(ScreenHas("Current date is Fri 12-31-1999"));
    EXPECT_TRUE(ScreenHas("Enter new date (mm-dd-yy):"));
}

TEST_F(SystemCommandsTest, DateAsksAgainUntilTheDateIsTakenOrLeftEmpty) {
    Run("date\r13-01-99\r02-30-99\r7-4-76\rdate\r\r");
    EXPECT_EQ(RowsAfter("Enter new date (mm-dd-yy): 13-01-99"),
              (Lines{"Invalid date", "Enter new date (mm-dd-yy): 02-30-99", "Invalid date",
                     "Enter new date (mm-dd-yy): 7-4-76"}));
    EXPECT_TRUE(ScreenHas("Current date is Sat 07-04-2076"));
}

struct DateCase {
    const char* given;
    const char* shown;  // empty: refused
};

class DateForms : public InterpreterTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateForms, AreReadAsDosReadsThem) {
    Run("date " + std::string(GetParam().given) + "\r\rdate\r\r");
    std::string expected = *GetParam().shown != 0 ? "Current date is " + std::string(GetParam().shown) : "Invalid date";
    EXPECT_TRUE(ScreenHas(expected)) << GetParam().given << "\n" << tm.Screen();
}

INSTANTIATE_TEST_SUITE_P(Texts, DateForms,
                         ::testing::Values(DateCase{"1-2-80", "Wed 01-02-1980"}, DateCase{"1.2.79", "Mon 01-02-2079"},
                                           DateCase{"06/15/2026", "Mon 06-15-2026"},
                                           DateCase{"12-31-2099", "Thu 12-31-2099"}, DateCase{"1-1-1979", ""},
                                           DateCase{"1-1-2100", ""}, DateCase{"0-1-90", ""}, DateCase{"1-32-90", ""},
                                           DateCase{"1-2", ""}, DateCase{"1--2-90", ""}, DateCase{"a-b-c", ""},
                                           DateCase{"1-2-90-", ""}));

TEST_F(SystemCommandsTest, TimeShowsTwelveHoursAndSetsTheClock) {
    Run("time 13:45\rtime\r\rtime 12:00a\rtime\r\rtime 9:05:07.50p\rtime\r\r");
    std::vector<std::string> rows = Rows();
    std::vector<std::string> shown;
    for (const auto& r : rows)
        if (r.starts_with("Current time is ")) shown.push_back(r.substr(16));
    ASSERT_EQ(shown.size(), 3u) << tm.Screen();
    EXPECT_TRUE(std::regex_match(shown[0], std::regex(R"( 1:45:\d\d\.\d\dp)"))) << shown[0];
    EXPECT_TRUE(std::regex_match(shown[1], std::regex(R"(12:00:\d\d\.\d\da)"))) << shown[1];
    EXPECT_TRUE(std::regex_match(shown[2], std::regex(R"( 9:05:0[78]\.\d\dp)"))) << shown[2];
}

TEST_F(SystemCommandsTest, TimeRefusesWhatIsNoTime) {
    Run("time 24:00\r\rtime 1:60\r\rtime 13:00p\r\rtime 1:2:3:4:5\r\r");
    unsigned refused = 0, asked = 0;
    for (const auto& r : Rows()) {
        refused += r == "Invalid time";
        asked += r == "Enter new time:";
    }
    EXPECT_EQ(refused, 4u) << tm.Screen();
    EXPECT_EQ(asked, 4u);
}

TEST_F(SystemCommandsTest, TheClockStaysSetForChildren) {
    Run("date 1-2-99\rcommand /c date\r\r");
    EXPECT_TRUE(ScreenHas("Current date is Sat 01-02-1999"));
}

}  // namespace
}  // namespace zu::test
