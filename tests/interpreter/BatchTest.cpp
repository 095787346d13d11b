/*
 * Writes batch files to the simulated drive, types the commands that start them and checks what
 * the interpreter shows. Lines from a batch file make no input request, so requests holds one
 * entry for each typed line plus a last one when the typed keys have run out. Expected positions
 * rest on that: rowTwoAbove of a request is the last output before the blank row and the prompt.
 */
#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using BatchTest = InterpreterTest;

TEST_F(BatchTest, EchoOnShowsEachLineBehindThePrompt) {
    Put("SHOW.BAT", "echo hello\r\nrem quiet\r\n");
    Run("show\r");
    ASSERT_EQ(requests.size(), 2u);
    // With echo on, each line of the file is preceded by a blank row and the prompt, just like a
    // typed command; REM is shown but adds no output.
    EXPECT_EQ(Output(), "\r\nC:\\>\r\n\r\nC:\\>echo hello\r\nhello\r\n\r\nC:\\>rem quiet\r\n\r\nC:\\>");
}

// The leading @ hides the ECHO OFF line itself. The setting lasts only as long as the file, so the
// typed ECHO afterwards reports on and the prompt is back.
TEST_F(BatchTest, AtAndEchoOffHideLinesAndEchoComesBackAtTheEnd) {
    Put("QUIET.BAT", "@echo off\r\necho one\r\necho two\r\n");
    Run("quiet\recho\r");
    ASSERT_EQ(requests.size(), 3u);
    const std::string expected = "\r\nC:\\>\r\none\r\ntwo\r\n\r\nC:\\>\r\nECHO is on";
    EXPECT_EQ(Output().substr(0, expected.size()), expected);
    EXPECT_EQ(requests[1].prompt, "C:\\>");
}

// The comma separates parameters just as a blank does. A missing parameter and an unset variable
// both become nothing, %% becomes one percent sign, and a percent sign with no partner is dropped,
// so "50% off" shows as "50 off".
TEST_F(BatchTest, ParametersEnvironmentAndPercentSigns) {
    Put("ARGS.BAT", "@echo off\r\necho %0 [%1] [%2] [%9]\r\necho %COMSPEC% %nothing%!\r\necho 100%% sure, 50% off\r\n");
    Run("args first,second\r");
    EXPECT_TRUE(ScreenHas("args [first] [second] []"));
    EXPECT_TRUE(ScreenHas("Z:\\COMMAND.COM !"));
    EXPECT_TRUE(ScreenHas("100% sure, 50 off")) << tm.Screen();
}

// SHIFT moves %0 as well: after it %0 is a, %1 is b and %2 is c.
TEST_F(BatchTest, ShiftMovesTheParametersDown) {
    Put("SHIFTS.BAT", "@echo off\r\necho %1 %2\r\nshift\r\necho %0 %1 %2\r\n");
    Run("shifts a b c\r");
    EXPECT_TRUE(ScreenHas("a b"));
    EXPECT_TRUE(ScreenHas("a b c"));
}

// Labels match without regard to case, and GOTO takes them with or without the colon. The last
// label has no line end and must be found all the same.
TEST_F(BatchTest, GotoJumpsToItsLabel) {
    Put("JUMP.BAT",
        "@echo off\r\ngoto :later\r\necho skipped\r\n:LATER\r\necho reached\r\ngoto end\r\necho skipped too\r\n:end");
    Run("jump\r");
    EXPECT_TRUE(ScreenHas("reached"));
    EXPECT_FALSE(ScreenHas("skipped"));
    EXPECT_FALSE(ScreenHas("skipped too"));
}

TEST_F(BatchTest, GotoAMissingLabelEndsTheFile) {
    Put("LOST.BAT", "@echo off\r\ngoto nowhere\r\necho after\r\n");
    Run("lost\r");
    EXPECT_EQ(requests.back().rowTwoAbove, "Label not found");
    EXPECT_FALSE(ScreenHas("after"));
}

// The number in each text tells which condition let it through. Comparison with == is
// case-sensitive, and ERRORLEVEL n holds when the level is n or higher, so at level 0 only the
// test for 0 succeeds. The quotes around %2 leave something to compare when the parameter is
// empty.
TEST_F(BatchTest, IfConditions) {
    Put("HERE.TXT", "");
    Put("TEST.BAT",
        "@echo off\r\n"
        "if exist here.txt echo 1 exists\r\n"
        "if exist gone.txt echo 2 wrong\r\n"
        "if not exist gone.txt echo 3 missing\r\n"
        "if exist *.txt echo 4 wildcard\r\n"
        "if %1==yes echo 5 equal\r\n"
        "if not %1==no echo 6 not equal\r\n"
        "if %1==YES echo 7 wrong case\r\n"
        "if errorlevel 0 echo 8 level zero\r\n"
        "if errorlevel 1 echo 9 wrong\r\n"
        "if not errorlevel 1 echo 10 below one\r\n"
        "if \"%2\"==\"\" echo 11 empty\r\n");
    Run("test yes\r");
    for (std::string_view shown :
         {"1 exists", "3 missing", "4 wildcard", "5 equal", "6 not equal", "8 level zero", "10 below one", "11 empty"})
        EXPECT_TRUE(ScreenHas(shown)) << shown;
    for (std::string_view hidden : {"2 wrong", "7 wrong case", "9 wrong"}) EXPECT_FALSE(ScreenHas(hidden)) << hidden;
}

TEST_F(BatchTest, IfWithoutACommandIsASyntaxError) {
    Run("if exist\rif a==a\r");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].rowTwoAbove, "Syntax error");
    EXPECT_EQ(requests[2].rowTwoAbove, "Syntax error");
}

// The nested file gets its own parameters, x and deeper, and the outer one resumes at the line
// after CALL.
TEST_F(BatchTest, CallRunsANestedFileAndComesBack) {
    Put("OUTER.BAT", "@echo off\r\necho outer %1\r\ncall inner %1 deeper\r\necho back in outer\r\n");
    Put("INNER.BAT", "@echo inner %1 %2\r\n");
    Run("outer x\r");
    EXPECT_EQ(RowAfter("outer x"), "inner x deeper");
    EXPECT_EQ(RowAfter("inner x deeper"), "back in outer");
}

// Without CALL the first file is given up, so its remaining line never runs.
TEST_F(BatchTest, AFileNamedWithoutCallTakesOver) {
    Put("FIRST.BAT", "@echo off\r\necho first\r\nsecond.bat\r\necho never\r\n");
    Put("SECOND.BAT", "@echo off\r\necho second\r\n");
    Run("first\r");
    EXPECT_EQ(RowAfter("first"), "second");
    EXPECT_FALSE(ScreenHas("never"));
}

TEST_F(BatchTest, PauseInABatchFileWaitsForAKey) {
    Put("WAIT.BAT", "@echo off\r\npause\r\necho done\r\n");
    // The blank after the carriage return is the key that PAUSE waits for.
    Run("wait\r ");
    EXPECT_EQ(RowAfter("Press any key to continue . . ."), "done");
    EXPECT_EQ(keyPolls, 0u);
}

TEST_F(BatchTest, FoundOnPathAndByItsFullName) {
    MakeFolder("BIN");
    MakeFolder("WORK");
    Put("BIN/TOOL.BAT", "@echo tool ran\r\n");
    Run("cd work\rpath c:\\bin\rtool\rc:\\bin\\tool.bat\r");
    EXPECT_EQ(RowAfter("C:\\WORK>tool"), "tool ran");
    EXPECT_EQ(RowAfter("C:\\WORK>c:\\bin\\tool.bat"), "tool ran");
}

TEST_F(BatchTest, ExitInABatchFileEndsTheInterpreter) {
    Put("BYE.BAT", "@echo off\r\nexit\r\necho never\r\n");
    auto result = Run("bye\r");
    // EXIT ends the interpreter and not just the file; a run that merely lacked input would leave
    // ended false.
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(ScreenHas("never"));
}

TEST_F(BatchTest, LastLineWithoutLineEndAndALongLine) {
    // The long line exceeds both the screen width and 255 characters, and the final line has no
    // line end. Neither may cost the file its last command.
    Put("TAIL.BAT", "@echo off\r\necho " + std::string(300, 'x') + "\r\necho last");
    Run("tail\r");
    EXPECT_TRUE(ScreenHas("last"));
    EXPECT_EQ(requests.back().rowTwoAbove, "last");
}

}  // namespace
}  // namespace zu::test
