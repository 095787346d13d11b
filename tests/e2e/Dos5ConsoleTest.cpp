// The DOS a DOS 5 user types into, through the real zu binary: host names
// under short aliases, Ctrl-C and Ctrl-Break, the console as CON with
// ANSI.SYS, and DOS's own line input with its template keys (plain mode).
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/DosRootTest.hpp"
#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "interpreter/Interpreter.hpp"
#include "kit/TestMachine.hpp"
#include "machine/HeadlessFace.hpp"
#include "machine/KeyScript.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class Dos5ConsoleTest : public DosRootTest {
protected:
    // A directory iterator promises no order, so the names are sorted by their bytes: capitals
    // come before small letters, as in the list CAFÉ, DUP.TXT, made.txt.
    std::vector<std::string> HostNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root.path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// --- host names ---

TEST_F(Dos5ConsoleTest, HostNamesThatAreNo83NamesAreListedAndUsedUnderAliases) {
    Put("CMakeLists.txt", "project\r\n");
    Put("dup.txt", "lower\r\n");
    Put("DUP.TXT", "UPPER\r\n");
    fs::create_directory(root.path / "long directory");
    ZuResult r = Run("cls{Enter}dir /b /on *.txt{Enter}type cmakel~1.txt{Enter}cd longdi~1{Enter}");
    // An alias is the first six letters, ~1 and three letters of extension: CMakeLists.txt becomes
    // CMAKEL~1.TXT, and "long directory" loses its space and becomes LONGDI~1. DUP.TXT is a DOS
    // name already and keeps it, so its twin dup.txt has to be DUP~1.TXT.
    EXPECT_EQ(RowsOf(r, 1, 11),
              (Lines{"C:\\>dir /b /on *.txt", "CMAKEL~1.TXT", "DUP.TXT", "DUP~1.TXT", "", "C:\\>type cmakel~1.txt",
                     "project", "", "C:\\>cd longdi~1", "", "C:\\LONGDI~1>"}));
}

TEST_F(Dos5ConsoleTest, TwinsAreDeletedAndRenamedApartAndNamesDosMakesAreCutTo83) {
    Put("dup.txt", "lower\r\n");
    Put("DUP.TXT", "UPPER\r\n");
    Put("CMakeLists.txt", "project\r\n");
    // DEL and REN are given aliases and must reach the host files behind them. The name ECHO makes
    // is cut to eight and three letters, toolongn.tex, and gets no ~1.
    Run("del dup~1.txt{Enter}ren cmakel~1.txt made.txt{Enter}echo z > toolongname.text{Enter}md CAFÉ{Enter}");
    Lines names = HostNames();
    std::erase_if(names, [](const std::string& n) { return n.ends_with(".ZU"); });
    // New host names keep the case typed; É stays the É typed, in UTF-8 on the host.
    EXPECT_EQ(names, (Lines{"CAFÉ", "DUP.TXT", "made.txt", "toolongn.tex"}));
    // The twin in capitals is the one that must survive, with its own text: the alias DUP~1.TXT
    // meant dup.txt.
    EXPECT_EQ(ReadHostFile(root.path / "DUP.TXT"), "UPPER\r\n");
}

// --- Ctrl-C and Ctrl-Break ---

struct BreakCase {
    const char* name;
    const char* batch;  // LOOP.BAT, or none
    const char* keys;   // after "cls{Enter}"
    Lines rows;         // from row 1
};
// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

// The fixture is a Test already, so the parameter comes in through the bare interface;
// TestWithParam would add a second Test base.
class Dos5Break : public Dos5ConsoleTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(Dos5Break, StopsWhatRunsFromTheKeyboard) {
    const BreakCase& c = GetParam();
    if (*c.batch != '\0') Put("LOOP.BAT", c.batch);
    ZuResult r = Run(std::string("cls{Enter}") + c.keys);
    // As many rows are compared as the case lists; what stands below them is not looked at.
    EXPECT_EQ(RowsOf(r, 1, static_cast<int>(c.rows.size())), c.rows);
    // The break ended the command and not the interpreter, which still waits for keys.
    EXPECT_EQ(r.End(), "-- running");
}

// A break in a batch file asks first, and the key after it in the script is the answer. MORE and
// the plain line input, which {Ctrl-\} turns on, ask nothing and go straight back to the prompt.
// In the nested case one answer is enough to get back there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dos5Break,
    ::testing::Values(BreakCase{"EndlessLoopAnsweredYes",
                                "@echo off\r\n:top\r\ngoto top\r\n",
                                "loop{Enter}{Ctrl-C}y",
                                {"C:\\>loop", "^C", "Terminate batch job (Y/N)? y", "", "C:\\>"}},
                      // N gives up the line that was broken off and goes on with the batch file.
                      BreakCase{"EndlessLoopAnsweredNoThenYesWithBreakOn",
                                "@echo off\r\n:top\r\ngoto top\r\n",
                                "break on{Enter}loop{Enter}{Ctrl-Break}n{Ctrl-C}Y",
                                {"C:\\>break on", "", "C:\\>loop", "^C", "Terminate batch job (Y/N)? n", "^C",
                                 "Terminate batch job (Y/N)? Y", "", "C:\\>"}},
                      BreakCase{"PauseAsksTheSame",
                                "@echo off\r\necho one\r\npause\r\necho two\r\n",
                                "loop{Enter}{Ctrl-C}n",
                                {"C:\\>loop", "one", "Press any key to continue . . .^C",
                                 "Terminate batch job (Y/N)? n", "two", "", "C:\\>"}},
                      BreakCase{"ANestedInterpretersBatch",
                                "@echo off\r\n:top\r\ngoto top\r\n",
                                "command /c loop{Enter}{Ctrl-C}y",
                                {"C:\\>command /c loop", "^C", "Terminate batch job (Y/N)? y", "", "C:\\>"}},
                      BreakCase{"AProgramAtItsKeyIsEnded",
                                "",
                                "more{Enter}{Ctrl-C}ver{Enter}",
                                {"C:\\>more", "^C", "", "C:\\>ver", "", "zu DOS Version 5.00", "", "C:\\>"}},
                      BreakCase{"PlainDosLineInput",
                                "",
                                "{Ctrl-\\}dir{Ctrl-C}ver{Enter}",
                                {"C:\\>dir^C", "", "C:\\>ver", "", "zu DOS Version 5.00", "", "C:\\>"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy makes only file calls: BREAK ON has them look for a break too.
TEST_F(Dos5ConsoleTest, BreakOnLooksDuringTheOtherCallsToo) {
    // Four million bytes keep COPY busy with many file calls, so there are plenty of places to
    // notice the key.
    Put("BIG.DAT", std::string(4'000'000, '\0'));
    ZuResult off = Run("cls{Enter}copy big.dat nul{Enter}{Ctrl-C}");
    // With BREAK off the copy runs to its end, although Ctrl-C follows at once in the script.
    EXPECT_EQ(RowsOf(off, 1, 4), (Lines{"C:\\>copy big.dat nul", "        1 file(s) copied", "", "C:\\>"}));
    ZuResult on = Run("cls{Enter}break on{Enter}copy big.dat nul{Enter}{Ctrl-C}");
    // BREAK ON and its blank row take rows 1 and 2. The count of copied files is missing because
    // the copy was cut short.
    EXPECT_EQ(RowsOf(on, 3, 6), (Lines{"C:\\>copy big.dat nul", "^C", "", "C:\\>"}));
}

// Each broken TYPE leaves its file open and its output redirected unless the
// interpreter undoes them: twenty would use up the handles.
TEST_F(Dos5ConsoleTest, ABrokenCommandsFilesAndRedirectionAreUndone) {
    Put("BIG.DAT", std::string(4'000'000, '\0'));
    // TYPE writes to a file here, so without BREAK ON its calls would not look for the Ctrl-C.
    std::string keys = "break on{Enter}";
    for (int i = 0; i < 20; ++i) keys += "type big.dat > out.txt{Enter}{Ctrl-C}";
    ZuResult r = Run(keys + "echo after{Enter}");
    EXPECT_EQ(RowOf(r, "Access denied"), 0) << r.out;
    int after = RowOf(r, "C:\\>echo after");
    // The three rows above are read next, so the row must be at least 4; this also stops a 0 from
    // RowOf.
    ASSERT_GT(after, 3);
    // The last row is the proof for the redirection: were it still in force, "after" would have
    // gone to OUT.TXT and not to the screen.
    EXPECT_EQ(RowsOf(r, after - 3, after + 1),
              (Lines{"C:\\>type big.dat > out.txt", "^C", "", "C:\\>echo after", "after"}));
}

TEST_F(Dos5ConsoleTest, CtrlCAtMoreEndsThePipeAndLeavesNoFileBehind) {
    for (int i = 10; i < 40; ++i) Put("FILE" + std::to_string(i) + ".DAT", "");
    ZuResult r = Run("cls{Enter}dir | more{Enter}{Ctrl-C}echo after{Enter}");
    // The ^C is written right behind MORE's prompt, on the same row, so the two are looked for as
    // one text.
    int more = RowOf(r, "-- More --^C");
    ASSERT_NE(more, 0) << r.out;
    EXPECT_EQ(RowsOf(r, more + 1, more + 4), (Lines{"", "C:\\>echo after", "after", ""}));
    // The names put here and zu's .ZU file are allowed; the pipe's file would have another name.
    for (const std::string& name : HostNames()) EXPECT_TRUE(name.starts_with("FILE") || name.ends_with(".ZU")) << name;
}

// --- the console as CON ---

TEST_F(Dos5ConsoleTest, TypeStopsTabsAtEveryEighthColumn) {
    Put("TABS.TXT", "a\tb\r\n12345678\tc\r\n1234567\td\te\r\n");
    ZuResult r = Run("cls{Enter}type tabs.txt{Enter}");
    // A tab goes on to column 9, 17 and so on. After "a" that takes seven blanks, after "1234567"
    // one. "12345678" ends with the cursor on column 9, a stop already, so its tab takes a full
    // eight and c lands in column 17.
    EXPECT_EQ(RowsOf(r, 2, 4), (Lines{"a       b", "12345678        c", "1234567 d       e"}));
}

TEST_F(Dos5ConsoleTest, AnsiSequencesInThePromptAreObeyedNotShown) {
    ZuResult coloured = Run("cls{Enter}prompt $e[1;31;44mX$e[0m$p$g{Enter}");
    EXPECT_EQ(coloured.Row(3), "XC:\\>");
    // Five characters are on the row, so the cursor is in column 6; the sequences took up no
    // columns.
    EXPECT_EQ(coloured.Cursor(), "3,6 line");
    // Saved and restored around a move to row 10, column 20, and a line erased there.
    ZuResult moved = Run("cls{Enter}prompt $e[s$e[10;20H$e[Kfar$e[u$p$g{Enter}");
    // Column 20 leaves nineteen blanks in front of the text.
    EXPECT_EQ(moved.Row(10), std::string(19, ' ') + "far");
    // The saved position was the prompt's own row, so the path appears there and not behind "far".
    EXPECT_EQ(moved.Row(3), "C:\\>");
}

// The report holds the rows' text; the colours stand in the headless run's cells.
TEST_F(Dos5ConsoleTest, SelectGraphicRenditionColoursTheHeadlessRunsCells) {
    // The machine is built inside the test to get at its cells, so the drive and the interpreter,
    // which zu would otherwise set up, are added by hand before the run.
    machine::MachineOptions options;
    options.drives.push_back({'C', root.path});
    machine::Machine pc(options);
    pc.AddProgram(interpreter::InterpreterProgramInfo());
    machine::KeyScript script = machine::ParseKeyScript("prompt $e[1;31;44mX$e[0m$p$g{Enter}");
    // A script with a mistake in it would type something else, so it is ruled out before the
    // machine runs.
    ASSERT_TRUE(script.error.empty()) << script.error;
    machine::RunHeadless(pc, "COMMAND.COM", "", script.keys);
    // The interpreter alone starts a row down, with the blank row before its first prompt.
    EXPECT_EQ(machine::ScreenRowText(pc.Screen(), 4), "XC:\\>");
    // The high half is the background and the low half the text: 1 is blue, and C is red, 4, plus
    // 8 for bright. ANSI numbers its colours differently, with red as 31 and blue as 44, so they
    // have to be translated.
    constexpr std::uint8_t BrightRedOnBlue = 0x1C, LightGreyOnBlack = 0x07;
    // Cells count from 0 and ScreenRowText from 1: row 3 here is row 4 there. The second cell
    // shows that 0m put the colours back before the path.
    EXPECT_EQ(pc.Screen().CellAt(3, 0).attribute, BrightRedOnBlue);
    EXPECT_EQ(pc.Screen().CellAt(3, 1).attribute, LightGreyOnBlack);
}

// --- DOS's own line input (plain mode) ---

struct TemplateCase {
    const char* name;
    const char* keys;  // typed after "echo abcdef" was entered
    // Differs from the row for control characters: the report writes Ctrl-Z as \x1A, the screen as
    // ^Z.
    const char* line;  // what the interpreter got
    const char* row;   // the line's row behind the prompt
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// The line entered before is the template, and a position in it moves along with the new line. F1
// and Right copy one character, F2 copies up to the character typed next, F4 skips up to it, Del
// skips one, and F3 copies the rest. Typing also moves the position on, unless Ins is on.
class Dos5TemplateKeys : public Dos5ConsoleTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(Dos5TemplateKeys, EditOverTheLineBefore) {
    const TemplateCase& c = GetParam();
    ZuResult r = Run(std::string("cls{Enter}{Ctrl-\\}echo abcdef{Enter}") + c.keys + "{Enter}");
    // The lines are CLS, the template and the edited one; the third is indexed below, so a shorter
    // list must stop the test here.
    ASSERT_EQ(r.Inputs().size(), 3u) << r.out;
    EXPECT_EQ(r.Inputs()[2], c.line);
    // The template's command, its output and a blank row fill rows 1 to 3.
    EXPECT_EQ(r.Row(4), std::string("C:\\>") + c.row);
}

// For F4, "echo " is typed over five characters, F4 and c skip "ab", and F3 copies "cdef". For
// Del, two F1 give "ec", the h is skipped and the rest makes "eco abcdef". For Ins, six Left go
// back to the a, and AB is put in without using up the template, so F3 still has all of "abcdef".
// In the last case Left takes away ^A with both its columns.
INSTANTIATE_TEST_SUITE_P(Keys, Dos5TemplateKeys,
                         ::testing::Values(TemplateCase{"F3", "{F3}", "echo abcdef", "echo abcdef"},
                                           TemplateCase{"F1AndRight", "{F1}{Right}{F1}{F1}", "echo", "echo"},
                                           TemplateCase{"F2", "{F2}b{F3}", "echo abcdef", "echo abcdef"},
                                           TemplateCase{"F2Alone", "{F2}b", "echo a", "echo a"},
                                           TemplateCase{"F4", "echo {F4}c{F3}", "echo cdef", "echo cdef"},
                                           TemplateCase{"Del", "{F1}{F1}{Del}{F3}", "eco abcdef", "eco abcdef"},
                                           TemplateCase{"Ins", "{F3}{Left}{Left}{Left}{Left}{Left}{Left}{Ins}AB{F3}",
                                                        "echo ABabcdef", "echo ABabcdef"},
                                           TemplateCase{"LeftAsBackspace", "{F3}{Left}{Bksp}X", "echo abcdX",
                                                        "echo abcdX"},
                                           TemplateCase{"ControlCharactersAsCaret", "echo a{Ctrl-Z}{Ctrl-A}{Left}b",
                                                        "echo a\\x1Ab", "echo a^Zb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dos5ConsoleTest, EscAndF5StartTheLineAgainBelow) {
    ZuResult r = Run("cls{Enter}{Ctrl-\\}echo abcdef{Enter}wrong{Esc}{F3}{Enter}echo new{F5}{F3}!{Enter}");
    // Esc ends the row with a backslash and drops the line but keeps the template, so F3 still
    // brings "echo abcdef". The new line starts in column 1, without a prompt.
    EXPECT_EQ(RowsOf(r, 4, 6), (Lines{"C:\\>wrong\\", "echo abcdef", "abcdef"}));
    // F5 ends the row with @ and makes the line typed so far the template without running it, so
    // F3 brings "echo new" and the ! is added to it.
    EXPECT_EQ(RowsOf(r, 8, 10), (Lines{"C:\\>echo new@", "echo new!", "new!"}));
    // Neither "wrong" nor "echo new" is among the inputs: a line given up by Esc or F5 does not
    // reach the interpreter.
    EXPECT_EQ(r.Inputs(), (Lines{"CLS", "echo abcdef", "echo abcdef", "echo new!"}));
}

}  // namespace
}  // namespace zu::e2e
