/*
 * Checks FOR: how it goes through its set, puts each member into the command, shows or hides the
 * commands, and reports bad syntax. The constructor's files each hold one word and a line end, so
 * with TYPE the order of the output rows shows the order in which the members were taken.
 */
#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;

class ForCommandTest : public InterpreterTest {
protected:
    ForCommandTest() {
        Put("A.TXT", "alpha\r\n");
        Put("B.TXT", "beta\r\n");
        Put("C.DOC", "gamma\r\n");
        MakeFolder("SUB");
        Put("SUB/D.TXT", "delta\r\n");
    }
};

TEST_F(ForCommandTest, AtThePromptEachCommandIsShownAsIfTyped) {
    Run("for %a in (*.txt) do type %a\r");
    // The whole output is compared. The FOR line itself is absent, being echoed input, while the
    // commands it runs are written by the interpreter after a prompt of their own.
    EXPECT_EQ(Output(),
              "\r\nC:\\>\r\n"
              "\r\nC:\\>type A.TXT\r\nalpha\r\n"
              "\r\nC:\\>type B.TXT\r\nbeta\r\n"
              "\r\nC:\\>");
}

TEST_F(ForCommandTest, InABatchFileTheVariableHasTwoPercentSigns) {
    // The set mixes a wildcard with a plain name; members come in the order written, so gamma is
    // last.
    Put("ALL.BAT", "@echo off\r\nfor %%f in (*.txt c.doc) do type %%f\r\n");
    Run("all\r");
    EXPECT_EQ(RowsAfter("C:\\>all"), (Lines{"alpha", "beta", "gamma"}));
}

TEST_F(ForCommandTest, AtHidesTheCommandsAndWildcardsKeepTheirDirectory) {
    Run("for %x in (sub\\*.txt) do @echo [%x]\r");
    // The directory part stays as typed, while the file name comes in capitals as found.
    EXPECT_EQ(RowsAfter("C:\\>for %x in (sub\\*.txt) do @echo [%x]"), Lines{"[sub\\D.TXT]"});
}

struct ForCase {
    const char* command;
    Lines shown;
};

class ForForms : public ForCommandTest, public ::testing::WithParamInterface<ForCase> {};

TEST_P(ForForms, RunsTheCommandForEachMember) {
    Run(std::string(GetParam().command) + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + std::string(GetParam().command)), GetParam().shown) << GetParam().command;
}

// Commas, semicolons and spaces all separate members. An empty set and a wildcard without a match
// run nothing and give no message. The cases with a syntax error each lack one part: the percent
// sign, IN, the closing parenthesis, DO or the command.
INSTANTIATE_TEST_SUITE_P(
    Sets, ForForms,
    ::testing::Values(ForCase{"for %n in (1,2;3) do @echo %n", {"1", "2", "3"}},
                      ForCase{"FOR %N IN (one two) DO @echo %N%N", {"oneone", "twotwo"}},
                      ForCase{"for %n in (x) do @echo %n %N", {"x %N"}},  // the variable's case counts
                      ForCase{"for %n in (*.xyz) do @echo %n", {}}, ForCase{"for %n in () do @echo %n", {}},
                      ForCase{"for %n in (1) do for %m in (2) do echo %m", {"FOR cannot be nested"}},
                      ForCase{"for n in (1) do echo n", {"Syntax error"}},
                      ForCase{"for %n (1) do echo n", {"Syntax error"}},
                      ForCase{"for %n in (1 do echo n", {"Syntax error"}},
                      ForCase{"for %n in (1) echo n", {"Syntax error"}},
                      ForCase{"for %n in (1) do", {"Syntax error"}}));

TEST_F(ForCommandTest, RedirectionTakesTheWholeLoop) {
    Run("for %f in (a.txt b.txt) do @type %f > all.out\r");
    // The file is opened once for the loop. If each TYPE were redirected by itself, the second
    // would overwrite the first and leave only beta.
    EXPECT_EQ(Contents("ALL.OUT"), "alpha\r\nbeta\r\n");
}

}  // namespace
}  // namespace zu::test
