// A DOS session through zu, typed from key scripts and read off the screen.
#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

class SessionTest : public ::testing::Test {
protected:
    test::TempFolder root;
};

TEST_F(SessionTest, FoldersFilesBatchRedirectionAndExit) {
    ZuResult r = RunZuHeadless(root.path,
                               "md sub{Enter}cd sub{Enter}"
                               "echo @echo batch here>run.bat{Enter}echo one>out.txt{Enter}"
                               "cls{Enter}echo hello{Enter}run{Enter}type out.txt{Enter}dir{Enter}cd ..{Enter}"
                               "exit{Enter}");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Row(1), "C:\\SUB>echo hello");
    EXPECT_EQ(r.Row(2), "hello");
    EXPECT_EQ(r.Row(4), "C:\\SUB>run");
    EXPECT_EQ(r.Row(5), "batch here");
    EXPECT_EQ(r.Row(7), "C:\\SUB>type out.txt");
    EXPECT_EQ(r.Row(8), "one");
    EXPECT_EQ(r.Row(10), "C:\\SUB>dir");
    EXPECT_NE(RowOf(r, "Directory of C:\\SUB"), 0);
    EXPECT_TRUE(r.Row(RowOf(r, "OUT      TXT")).starts_with("OUT      TXT         5 "));
    EXPECT_TRUE(r.Row(RowOf(r, "RUN      BAT")).starts_with("RUN      BAT        18 "));
    int back = RowOf(r, "C:\\SUB>cd ..");
    ASSERT_GT(back, 10);
    EXPECT_EQ(r.Row(back + 2), "C:\\>exit");

    // zu hands the lines on trimmed, the command word upper-cased, as the interpreter received them.
    EXPECT_EQ(r.Inputs(),
              (std::vector<std::string>{"MD sub", "CD sub", "ECHO @echo batch here>run.bat", "ECHO one>out.txt", "CLS",
                                        "ECHO hello", "RUN", "TYPE out.txt", "DIR", "CD ..", "EXIT"}));
    EXPECT_EQ(r.End(), "-- exited 0");
    // The host names are those typed.
    EXPECT_EQ(ReadHostFile(root.path / "sub" / "run.bat"), "@echo batch here\r\n");
    EXPECT_EQ(ReadHostFile(root.path / "sub" / "out.txt"), "one\r\n");
}

// Only the command word is upper-cased: what ECHO, SET, FIND and a batch
// file's parameters get keeps its case.
TEST_F(SessionTest, TheLineAfterTheCommandWordKeepsItsCase) {
    WriteHostFile(root.path / "FRUIT.TXT", "apple pie\r\nbanana\r\n");
    WriteHostFile(root.path / "T.BAT", "@echo off\r\nif \"%1\"==\"hello\" echo matched\r\n");
    ZuResult r = RunZuHeadless(root.path,
                               "cls{Enter}echo Hello World{Enter}set FOO=Bar{Enter}type fruit.txt | find \"apple\"{Enter}"
                               "t hello{Enter}set{Enter}");
    EXPECT_EQ(r.Row(2), "Hello World");
    EXPECT_EQ(r.Row(7), "apple pie");
    EXPECT_EQ(r.Row(10), "matched");
    EXPECT_NE(RowOf(r, "FOO=Bar"), 0);
}

// Enter with the cursor inside a line of two rows: the output comes below both.
TEST_F(SessionTest, EnterInsideALongLineWritesBelowIt) {
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}echo " + std::string(80, 'x') + "{Home}{Enter}");
    EXPECT_EQ(r.Row(2), std::string(9, 'x'));
    EXPECT_EQ(r.Row(3), std::string(80, 'x'));
}

TEST_F(SessionTest, BadCommandStandsTwoRowsAboveTheNextPrompt) {
    // Plain DOS input (Ctrl-\) leaves the message on screen: the editor would
    // open its correction dialog at once.
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}{Ctrl-\\}frob{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\>frob");
    EXPECT_EQ(r.Row(2), "Bad command or file name");
    EXPECT_EQ(r.Row(3), "");
    EXPECT_EQ(r.Row(4), "C:\\>");
    EXPECT_EQ(r.Cursor(), "4,5 line");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"CLS", "frob"}));
    EXPECT_EQ(r.End(), "-- running");
}

TEST_F(SessionTest, EditorKeysShapeTheLineTheInterpreterGets) {
    ZuResult r = RunZuHeadless(root.path,
                               "cls{Enter}"
                               "echo xyz{Home}{Ctrl-Right}{Del}{End}{Bksp}!{Enter}"  // ECHO YZ -> ECHO Y!
                               "echo one two{Ctrl-Left}{Ctrl-T}{Enter}"              // drops TWO
                               "echo gone{Ctrl-Y}cd{Enter}"
                               "{Up}{Up}{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"CLS", "ECHO y!", "ECHO one", "CD", "ECHO one"}));
    EXPECT_EQ(r.Row(1), "C:\\>echo y!");
}

TEST_F(SessionTest, KeysAfterExitAreNotTyped) {
    ZuResult r = RunZuHeadless(root.path, "exit{Enter}dir{Enter}");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.Inputs(), std::vector<std::string>{"EXIT"});
    EXPECT_EQ(r.End(), "-- exited 0");
}

TEST_F(SessionTest, EscapedInputAndWideCharacters) {
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}echo \"caf\xC3\xA9\" \\ \xE2\x95\x90{Enter}");
    EXPECT_EQ(r.Inputs().back(), "ECHO \\\"caf\\x82\\\" \\\\ \\xCD");
    EXPECT_EQ(r.Row(2), "\"caf\xC3\xA9\" \\ \xE2\x95\x90");
}

TEST_F(SessionTest, MetaCommandNeverReachesTheInterpreter) {
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}zu:save{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"CLS", ""}));
    EXPECT_NE(RowOf(r, "ZU: Saving your dictionary to \"Default.ZU\""), 0);
}

}  // namespace
}  // namespace zu::e2e
