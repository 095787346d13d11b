// "/?" after a command of this DOS shows what it does and how it is written.
#include "InterpreterFixture.hpp"
#include "pc/DosCommands.hpp"

namespace zu::test {
namespace {

using CommandHelpTest = InterpreterTest;

TEST_F(CommandHelpTest, EveryCommandAndToolTellsItsUsage) {
    for (const pc::DosCommand& command : pc::DosCommands) {
        const pc::DosCommand& described = pc::Described(command);
        std::string typed = std::string(command.name) + " /?";
        Run(typed + "\r");
        std::vector<std::string> shown = RowsAfter("C:\\>" + typed);
        ASSERT_FALSE(shown.empty()) << typed;
        EXPECT_EQ(shown.front(), described.summary) << typed;
        EXPECT_EQ(RowAfter(std::string(described.summary)), "") << typed;
    }
}

// A line of 80 would leave an empty row behind it on an 80-column screen.
TEST(CommandIndexTest, EveryUsageAndHelpLineFitsTheScreen) {
    constexpr std::size_t Columns = 80;
    constexpr std::size_t HelpNameWidth = 10;
    for (const pc::DosCommand& command : pc::DosCommands) {
        EXPECT_LT(HelpNameWidth + command.summary.size(), Columns) << command.name;
        std::string_view usage = command.usage;
        for (std::size_t end = 0; !usage.empty(); usage.remove_prefix(std::min(end + 2, usage.size()))) {
            end = std::min(usage.find("\r\n"), usage.size());
            EXPECT_LT(end, Columns) << command.name << ": " << usage.substr(0, end);
        }
    }
}

TEST_F(CommandHelpTest, TheUsageInsteadOfTheCommand) {
    Put("KEEP.TXT", "kept");
    Run("del keep.txt /?\rcd .. /?\recho /?\r");
    EXPECT_TRUE(Exists("KEEP.TXT"));
    EXPECT_EQ(RowAfter("C:\\>del keep.txt /?"), "Deletes files (also ERASE).");
    EXPECT_EQ(RowAfter("C:\\>cd .. /?"), "Shows or changes the current directory (also CHDIR).");
    EXPECT_TRUE(ScreenHas("ECHO [ON | OFF]   or   ECHO message   or   ECHO."));
    Run("cls\rdir/?\r");
    EXPECT_EQ(RowAfter("C:\\>dir/?"), "Lists the files and directories of a directory.");
    EXPECT_EQ(requests.back().prompt, "C:\\>");
}

// A "/?" inside text or inside the command IF or FOR runs is no request.
TEST_F(CommandHelpTest, TextAndCommandsInTheTailAreLeftAlone) {
    Put("ASK.BAT", "@if \"%1\"==\"/?\" echo asked\r\n@rem see /? below\r\n@echo use /? for help\r\n");
    Run("call ask /?\rif exist ask.bat ver /?\rif /?\rcommand /c echo x /?\r");
    EXPECT_EQ(RowAfter("C:\\>command /c echo x /?"), "x /?");
    EXPECT_EQ(RowsAfter("C:\\>call ask /?"), (std::vector<std::string>{"asked", "use /? for help"}));
    EXPECT_EQ(RowAfter("C:\\>if exist ask.bat ver /?"), "Shows the version of DOS.");
    EXPECT_EQ(RowAfter("C:\\>if /?"), "Runs a command of a batch file when a condition holds.");
}

TEST_F(CommandHelpTest, ASecondNameIsDescribedUnderTheFirst) {
    Run("rmdir /?\rhelp erase\r");
    EXPECT_EQ(RowAfter("C:\\>rmdir /?"), "Removes an empty directory (also RMDIR).");
    EXPECT_EQ(RowAfter("C:\\>help erase"), "DEL       Deletes files (also ERASE).");
}

// A switch a command does not know stops it before it does anything.
class UnknownSwitches : public InterpreterTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(UnknownSwitches, AreRefusedAndNothingIsDone) {
    Put("A.TXT", "abc");
    std::string typed(GetParam());
    Run(typed + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + typed), (std::vector<std::string>{"Invalid switch - /X"})) << typed;
    EXPECT_EQ(Contents("A.TXT"), "abc") << typed;
}

INSTANTIATE_TEST_SUITE_P(Commands, UnknownSwitches,
                         ::testing::Values("del /x a.txt", "del a.txt /p/x", "erase a.txt /X", "type /x a.txt",
                                           "mem /x", "vol /x", "ver /x"));

}  // namespace
}  // namespace zu::test
