// TREE, MEM and HELP, the smaller programs on Z:.
#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;

class TreeTest : public InterpreterTest {
protected:
    TreeTest() {
        MakeFolder("GAMES/DOOM");
        MakeFolder("WORK");
        Put("README.TXT", "x");
        Put("GAMES/LIST.TXT", "x");
    }
};

struct TreeCase {
    const char* command;
    Lines shown;
};

class TreeForms : public TreeTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeForms, DrawTheFolders) {
    Run(std::string(GetParam().command) + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + std::string(GetParam().command)), GetParam().shown) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TreeForms,
    ::testing::Values(TreeCase{"tree",
                               {"Directory PATH listing", "C:.", "\xC3\xC4\xC4\xC4GAMES",
                                "\xB3   \xC0\xC4\xC4\xC4"
                                "DOOM",
                                "\xC0\xC4\xC4\xC4WORK"}},
                      TreeCase{"tree /a \\games", {"Directory PATH listing", "C:\\GAMES", "\\---DOOM"}},
                      TreeCase{"tree /f /a games",
                               {"Directory PATH listing", "C:\\GAMES", "|   LIST.TXT", "|", "\\---DOOM"}},
                      TreeCase{"tree work", {"Directory PATH listing", "C:\\WORK", "No subdirectories exist"}},
                      TreeCase{"tree nowhere", {"Invalid path - NOWHERE"}},
                      TreeCase{"tree /x", {"Invalid switch - /X"}}));

TEST_F(TreeTest, FilesStandAboveTheFoldersOfTheirFolder) {
    Run("tree /f /a\r");
    std::string shown = tm.Screen();
    EXPECT_NE(shown.find("C:.\n|   README.TXT\n|\n+---GAMES\n|   |   LIST.TXT\n|   |\n|   \\---DOOM\n\\---WORK\n"),
              std::string::npos)
        << shown;
}

TEST_F(InterpreterTest, MemShowsTheMemoryAndTheLargestProgram) {
    // DOS 5's own switches give the same summary: nothing else is resident.
    Run("mem /c\r");
    EXPECT_TRUE(ScreenHas("    655360 bytes total conventional memory")) << tm.Screen();
    Run("cls\rmem\r");
    EXPECT_TRUE(ScreenHas("    655360 bytes total conventional memory"));
    bool largest = false;
    for (const auto& row : Rows())
        largest = largest || std::regex_match(row, std::regex(R"( +\d{5,6} largest executable program size)"));
    EXPECT_TRUE(largest) << tm.Screen();
}

TEST_F(InterpreterTest, HelpNamesEveryCommandAPageAtATime) {
    auto waiting = Run("help\r");
    EXPECT_FALSE(waiting.ended);
    EXPECT_TRUE(ScreenHas("Press any key to continue . . ."));
}

class NarrowHelpTest : public InterpreterTest {
protected:
    NarrowHelpTest() : InterpreterTest(1) {}
};

// In 40 columns most lines take two rows: the page counts rows, not lines.
TEST_F(NarrowHelpTest, HelpPagesByScreenRows) {
    auto waiting = Run("help\r");
    EXPECT_FALSE(waiting.ended);
    EXPECT_EQ(Row(25), "Press any key to continue . . .");
    EXPECT_EQ(RowAfter("C:\\>help"), "BREAK     Turns checking for Ctrl+C duri") << tm.Screen();
}

TEST_F(InterpreterTest, HelpForOneCommand) {
    Run("help for\rhelp nosuch\r");
    EXPECT_EQ(RowAfter("C:\\>help for"), "FOR       Runs a command for each member of a set of files or words.");
    EXPECT_EQ(RowAfter("C:\\>help nosuch"), "Help not available for this command");
}

}  // namespace
}  // namespace zu::test
