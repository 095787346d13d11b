#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using ProgramTest = InterpreterTest;

TEST_F(ProgramTest, ExitEndsTheInterpreterWithCodeZero) {
    auto result = Run("exit\r");
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ProgramTest, CommandStartsANestedInterpreterAndExitReturnsToTheOuter) {
    auto result = Run("command\recho inner\rexit\recho outer\rexit\r");
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(RowAfter("C:\\>echo inner"), "inner");
    EXPECT_EQ(RowAfter("C:\\>echo outer"), "outer");
    // The nested one starts as the first did: a line end, then its prompt.
    EXPECT_EQ(requests[1].row, requests[0].row + 2);
    EXPECT_EQ(requests[1].prompt, "C:\\>");
}

TEST_F(ProgramTest, TheInterpreterByItsFullPathAndWithSlashC) {
    Run("z:\\command.com /c echo once\rcommand.com /C ver\r");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(RowAfter("C:\\>z:\\command.com /c echo once"), "once");
    EXPECT_TRUE(ScreenHas("zu DOS Version 5.00"));
}

TEST_F(ProgramTest, ProgramsRunThoseThatCannotSaySoAndOtherFilesAreBadCommands) {
    // MOV DX,109h; MOV AH,9; INT 21h; INT 20h; the text.
    Put("GAME.COM", "\xBA\x09\x01\xB4\x09\xCD\x21\xCD\x20game ran\r\n$");
    Put("TOOL.EXE", "MZ");
    Put("README.TXT", "text");
    Run("game\rtool.exe\rreadme.txt\rreadme\r*.txt\r");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[1].rowTwoAbove, "game ran");
    EXPECT_EQ(requests[2].rowTwoAbove, "Cannot run TOOL.EXE: not a real-mode DOS program");
    for (std::size_t i = 3; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].rowTwoAbove, "Bad command or file name") << i;
}

TEST_F(ProgramTest, ComComesBeforeBat) {
    Put("RUN.COM", "");
    Put("RUN.BAT", "@echo batch ran\r\n");
    Run("run\rrun.bat\r");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].rowTwoAbove, "Cannot run RUN.COM: not a real-mode DOS program");
    EXPECT_EQ(requests[2].rowTwoAbove, "batch ran");
}

TEST_F(ProgramTest, TheCurrentDirectoryComesBeforePath) {
    MakeFolder("BIN");
    Put("BIN/WHO.BAT", "@echo on the path\r\n");
    Put("WHO.BAT", "@echo right here\r\n");
    Run("path c:\\bin\rwho\r");
    EXPECT_EQ(requests.back().rowTwoAbove, "right here");
}

TEST_F(ProgramTest, CommandWordsAreCaseInsensitiveAndEndAtSwitchesAndBackslashes) {
    MakeFolder("SUB");
    Run("EcHo mixed\rCD\\SUB\rDIR/W\rcd\\\r");
    EXPECT_EQ(RowAfter("C:\\>EcHo mixed"), "mixed");
    EXPECT_EQ(requests[2].prompt, "C:\\SUB>");
    EXPECT_TRUE(ScreenHas(" Directory of C:\\SUB"));
    EXPECT_EQ(requests[4].prompt, "C:\\>");
}

}  // namespace
}  // namespace zu::test
