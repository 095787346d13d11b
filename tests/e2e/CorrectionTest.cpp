// A typo learnt through the dialog, from asking to silent correction, as the
// user sees it on the screen and as the interpreter receives the lines.
#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

class CorrectionTest : public ::testing::Test {
protected:
    ZuResult Run(std::string_view keys, const std::vector<std::string>& extra = {}) {
        return RunZuHeadless(root.path, keys, extra);
    }
    test::TempFolder root;
};

// The first failure asks; the answer is learnt.
constexpr std::string_view Learn = "ehco hi{Enter}echo{Enter}";
// A further failure of the same typo, after a cleared screen; Enter accepts.
constexpr std::string_view Again = "cls{Enter}ehco hi{Enter}";

TEST_F(CorrectionTest, AskThenIThinkThenImSureThenSilentThenTranslated) {
    ZuResult ask = Run("cls{Enter}ehco hi{Enter}");
    EXPECT_EQ(ask.Row(1), "C:\\>ehco hi");
    EXPECT_EQ(ask.Row(2), "I don't understand \"EHCO\" as it is not a valid DOS command nor");
    EXPECT_EQ(ask.Row(3), "is it a valid filename.   Please enter either the correct spelling, or");
    EXPECT_EQ(ask.Row(4), "the command you really meant (without any parameters), and");
    EXPECT_EQ(ask.Row(5), "press [Enter]:");
    EXPECT_EQ(ask.Cursor().substr(0, 5), "5,15 ");

    std::string keys = std::string(Learn) + std::string(Again);
    ZuResult think = Run(keys);
    EXPECT_EQ(think.Row(2), "I think you meant to say \"echo\" instead of \"EHCO\",");
    EXPECT_EQ(think.Row(3), "but I'm not sure.  If this is what you meant, press [Enter], otherwise");
    EXPECT_EQ(think.Row(4), "enter the correct spelling, or the command you really meant,");
    EXPECT_EQ(think.Row(5), "and press [Enter]:");
    EXPECT_EQ(think.Cursor().substr(0, 5), "5,19 ");

    keys += "{Enter}" + std::string(Again);
    ZuResult sure = Run(keys);
    EXPECT_EQ(sure.Row(2), "I'm sure you meant to say \"echo\" instead of \"EHCO\".");
    EXPECT_EQ(sure.Row(3), "If this is what you meant, press [Enter], otherwise enter");
    EXPECT_EQ(sure.Row(4), "the correct spelling, or the command you really meant,");
    EXPECT_EQ(sure.Row(5), "and press [Enter]:");

    keys += "{Enter}" + std::string(Again);
    ZuResult silent = Run(keys);
    EXPECT_EQ(silent.Row(1), "C:\\>ehco hi");
    EXPECT_EQ(silent.Row(2), "hi");
    EXPECT_EQ(silent.Row(3), "");
    EXPECT_EQ(silent.Row(4), "C:\\>");
    EXPECT_EQ(silent.Cursor(), "4,5 line");

    keys += "ehco hi{Enter}zu:list{Enter}";
    ZuResult known = Run(keys);
    const std::vector<std::string> expected = {
        "EHCO hi", "echo hi", "CLS",     "EHCO hi", "echo hi", "CLS", "EHCO hi",
        "echo hi", "CLS",     "EHCO hi", "echo hi", "echo hi", "",
    };
    EXPECT_EQ(known.Inputs(), expected);
    EXPECT_NE(RowOf(known, "    EHCO is ECHO"), 0);
}

TEST_F(CorrectionTest, AReplacementInAProposalIsLearntInstead) {
    ZuResult r = Run(std::string(Learn) + std::string(Again) + "ver{Enter}zu:list{Enter}");
    const std::vector<std::string> inputs = r.Inputs();
    ASSERT_GE(inputs.size(), 5u);
    EXPECT_EQ(inputs[4], "ver hi");
    EXPECT_NE(RowOf(r, "    EHCO might be VER"), 0);
}

// The message blames the last command only when that command could not run:
// a batch file whose own last line failed, a command of the interpreter's and
// a meta-command are not asked about, and the message is left alone.
TEST_F(CorrectionTest, AMessageIsNotBlamedOnACommandThatRan) {
    const std::vector<std::string> statusPrompt = {"--env", "PROMPT=$P$_$G"};
    const std::vector<std::string> batchAlongPath = {"--env", "PROMPT=$P$_$G", "--env", "PATH=C:\\NOPE;C:\\BIN"};
    struct Case {
        std::string_view name;
        std::string_view batchFolder;  // where LOWER.BAT is
        std::vector<std::string> options;
        std::string_view keys;
        std::vector<std::string> inputs;
        std::string_view askedAbout;  // empty: no dialog
    };
    const Case cases[] = {
        {"a batch file in the current directory, then a real typo",
         "",
         {},
         "cls{Enter}lower{Enter}lower{Enter}lowr{Enter}",
         {"CLS", "LOWER", "LOWER", "LOWR"},
         "LOWR"},
        {"a message left by plain input, then VER",
         "",
         statusPrompt,
         "cls{Enter}{Ctrl-\\}frob{Enter}{Ctrl-\\}ver{Enter}echo done{Enter}",
         {"CLS", "frob", "VER", "ECHO done"},
         ""},
        {"a batch file along PATH, then a meta-command",
         "BIN",
         batchAlongPath,
         "cls{Enter}lower{Enter}zu:save{Enter}echo done{Enter}",
         {"CLS", "LOWER", "", "ECHO done"},
         ""},
        {"a batch file along PATH, then the programs of drive Z:",
         "BIN",
         batchAlongPath,
         "cls{Enter}lower{Enter}command /c ver{Enter}mem{Enter}",
         {"CLS", "LOWER", "COMMAND /c ver", "MEM"},
         ""},
        {"a batch file named with its folder",
         "SUB",
         {},
         "cls{Enter}sub\\lower{Enter}ver{Enter}",
         {"CLS", "SUB\\\\lower", "VER"},
         ""},
    };
    for (const Case& k : cases) {
        test::TempFolder folder;
        std::filesystem::create_directories(folder.path / k.batchFolder);
        WriteHostFile(folder.path / k.batchFolder / "LOWER.BAT", "@echo off\r\necho lowering\r\ny\r\n");
        ZuResult r = RunZuHeadless(folder.path, k.keys, k.options);
        EXPECT_EQ(r.Inputs(), k.inputs) << k.name;
        EXPECT_EQ(RowOf(r, "I don't understand \"LOWER\""), 0) << k.name;
        EXPECT_EQ(RowOf(r, "I don't understand \"VER\""), 0) << k.name;
        EXPECT_EQ(RowOf(r, "I don't understand \"ZU:SAVE\""), 0) << k.name;
        EXPECT_EQ(RowOf(r, "I don't understand \"COMMAND\""), 0) << k.name;
        EXPECT_EQ(RowOf(r, "I don't understand \"MEM\""), 0) << k.name;
        if (k.askedAbout.empty()) {
            EXPECT_NE(RowOf(r, "Bad command or file name"), 0) << k.name << ": the message stays";
        } else {
            EXPECT_NE(RowOf(r, "I don't understand \"" + std::string(k.askedAbout) + "\""), 0) << k.name;
        }
    }
}

// The failure of a line whose output goes to a file is seen, and asked about.
TEST_F(CorrectionTest, ARedirectedLineThatFailedIsAskedAbout) {
    ZuResult r = Run("cls{Enter}ecoh hi > o.txt{Enter}");
    EXPECT_NE(RowOf(r, "I don't understand \"ECOH\""), 0) << r.out;
    EXPECT_EQ(ReadHostFile(HostFileFor(root.path, "O.TXT")), "");
}

// The answer stays where it was typed: an answer asked again is typed in the
// same place, and what the corrected line prints starts on the row below.
TEST_F(CorrectionTest, TheAnswerKeepsItsRowAndWhatRunsComesBelowIt) {
    WriteHostFile(root.path / "README.TXT", "Hello from host\r\n");
    ZuResult r = Run("cls{Enter}tyype readme.txt{Enter}{Enter}type{Enter}");
    EXPECT_EQ(r.Row(4), "the command you really meant (without any parameters), and");
    EXPECT_EQ(r.Row(5), "press [Enter]:type");
    EXPECT_EQ(r.Row(6), "Hello from host");
    EXPECT_EQ(r.Row(7), "");
    EXPECT_EQ(r.Row(8), "C:\\>");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"CLS", "TYYPE readme.txt", "type readme.txt"}));
}

// A program made after its misspelling was learnt is the one that runs.
TEST_F(CorrectionTest, AProgramThatExistsIsNeverReplacedByALearntWord) {
    ZuResult r = Run(
        "zu:learn tpye = type{Enter}zu:learn dirr = dir{Enter}echo hi>readme.txt{Enter}"
        "echo @echo own tpye>TPYE.BAT{Enter}echo @echo own dirr>DIRR.BAT{Enter}cls{Enter}"
        "tpye readme.txt{Enter}dirr{Enter}");
    EXPECT_EQ(r.Row(2), "own tpye");
    EXPECT_EQ(r.Row(5), "own dirr");
    EXPECT_EQ(r.Inputs().back(), "DIRR");
}

// An answer to DATE is no command line: a message a batch file left above
// it is not blamed on it, and the next line typed is not learnt as its meaning.
TEST_F(CorrectionTest, AnAnswerToDateIsNeverBlamed) {
    WriteHostFile(root.path / "B.BAT", "@echo off\r\necoh hi\r\n");
    ZuResult r = Run("b{Enter}date{Enter}06-15-92{Enter}ver{Enter}", {"--env", "PROMPT=$P$_$G"});
    EXPECT_EQ(RowOf(r, "I don't understand"), 0) << r.out;
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"B", "DATE", "06-15-92", "VER"}));
}

// Esc leaves the dialog: nothing is learnt, the interpreter gets an empty
// line and its prompt follows below the answer.
TEST_F(CorrectionTest, EscLeavesTheDialogAndNothingIsLearnt) {
    ZuResult r = Run("cls{Enter}qwerty{Enter}rem{Esc}zu:list{Enter}");
    EXPECT_EQ(r.Row(5), "press [Enter]:rem");
    EXPECT_EQ(r.Row(6), "C:\\>zu:list");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"CLS", "QWERTY", "", ""}));
    EXPECT_EQ(RowOf(r, "    QWERTY"), 0);
}

}  // namespace
}  // namespace zu::e2e
