/*
 * Checks the commands that make, change, show and remove directories, and the change of drive.
 * Most results are read from the prompts: requests[n] is the prompt at which command n, counted
 * from 0, was typed, so it shows the directory that the commands before it left. The request after
 * the last command makes the count one more than the commands typed.
 */
#include <filesystem>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using DirectoryCommandsTest = InterpreterTest;

TEST_F(DirectoryCommandsTest, MakeChangeShowAndRemoveDirectories) {
    Run("md games\rcd games\rcd\rmd sub\rcd sub\rcd..\rcd\\\rrd games\\sub\rrd games\r");
    ASSERT_EQ(requests.size(), 10u);
    // Commands 0 and 1 were "md games" and "cd games", so this prompt shows their effect.
    EXPECT_EQ(requests[2].prompt, "C:\\GAMES>");
    EXPECT_EQ(RowAfter("C:\\GAMES>cd"), "C:\\GAMES");
    EXPECT_EQ(requests[5].prompt, "C:\\GAMES\\SUB>");
    EXPECT_EQ(requests[6].prompt, "C:\\GAMES>");
    EXPECT_EQ(requests[7].prompt, "C:\\>");
    // GAMES can go only because its SUB was removed first; a directory that is not empty is
    // refused.
    EXPECT_FALSE(Exists("GAMES"));
}

TEST_F(DirectoryCommandsTest, ChdirAndMkdirAreTheLongNames) {
    Run("mkdir one\rchdir one\rchdir \\\rrmdir one\r");
    ASSERT_EQ(requests.size(), 5u);
    // The prompt after "chdir one"; the next command goes back to the root before ONE is removed.
    EXPECT_EQ(requests[2].prompt, "C:\\ONE>");
    EXPECT_EQ(requests[3].prompt, "C:\\>");
    EXPECT_FALSE(Exists("ONE"));
}

class DirectoryErrors : public InterpreterTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DirectoryErrors, ReportWhatFailed) {
    // Made anew for each case, since each runs on its own fixture. FULL serves both as a name
    // already taken for MD and as a directory that is not empty for RD.
    MakeFolder("FULL");
    Put("FULL/FILE.TXT", "x");
    Put("PLAIN.TXT", "x");
    Run(std::string(GetParam().typed) + "\r");
    EXPECT_EQ(RowAfter("C:\\>" + std::string(GetParam().typed)), GetParam().message) << GetParam().typed;
}

// RD gives the same message for a missing directory and for one with files in it. The table checks
// only its first line.
INSTANTIATE_TEST_SUITE_P(Messages, DirectoryErrors,
                         ::testing::Values(ErrorCase{"cd nowhere", "Invalid directory"},
                                           ErrorCase{"cd plain.txt", "Invalid directory"},
                                           ErrorCase{"md", "Required parameter missing"},
                                           ErrorCase{"md full", "Unable to create directory"},
                                           ErrorCase{"rd", "Required parameter missing"},
                                           ErrorCase{"rd nowhere", "Invalid path, not directory,"},
                                           ErrorCase{"rd full", "Invalid path, not directory,"},
                                           ErrorCase{"cd q:", "Invalid drive specification"},
                                           ErrorCase{"cd q:\\sub", "Invalid drive specification"},
                                           ErrorCase{"q:", "Invalid drive specification"},
                                           ErrorCase{"vol q:", "Invalid drive specification"}));

TEST_F(DirectoryCommandsTest, RemoveDirectoryMessageHasItsSecondLine) {
    Run("rd nowhere\r");
    EXPECT_EQ(RowAfter("Invalid path, not directory,"), "or directory not empty");
    // Both lines are complete before the prompt returns, with the second one directly above the
    // empty row.
    EXPECT_EQ(requests.back().rowTwoAbove, "or directory not empty");
}

TEST_F(DirectoryCommandsTest, DriveChangeToAnExistingDrive) {
    Run("z:\rcd\rc:\r");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].prompt, "Z:\\>");
    EXPECT_EQ(RowAfter("Z:\\>cd"), "Z:\\");
    EXPECT_EQ(requests[3].prompt, "C:\\>");
}

TEST_F(DirectoryCommandsTest, CdOfAnotherDriveShowsItsDirectory) {
    MakeFolder("DEEP");
    Run("cd deep\rz:\rcd c:\r");
    // C: keeps its own current directory while Z: is the current drive.
    EXPECT_EQ(RowAfter("Z:\\>cd c:"), "C:\\DEEP");
}

}  // namespace
}  // namespace zu::test
