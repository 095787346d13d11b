#include "resident/LineInputDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "resident/DriverHarness.hpp"

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; GCC sees free() reach a
// pointer from operator new once both are inlined and would warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (countingAllocations) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zu {
namespace {

using test::DriverHarness;

// The lines of the dictionary file saved in C:\, none when there is no file.
std::vector<std::string> SavedLines(const DriverHarness& h) {
    std::ifstream in(h.m.root() / "Default.ZU", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    return lines;
}

// What the interpreter writes for a word it cannot run, then its prompt.
void ShowBadCommand(DriverHarness& h) { WriteText(h.zu.console, "\nBad command or file name\r\n\r\nC:\\>"); }

// The command word is upper-cased; the rest goes on as typed, since ECHO,
// SET, FIND and batch parameters pass it on as it stands.
TEST(LineInputDriver, HandsBackTheWordUpperCasedTheTailAsTypedAndKeepsTheLine) {
    struct Case {
        const char* typed;
        const char* handedBack;
    };
    const Case cases[] = {
        {"  dir /w  \r", "DIR /w"},
        {"echo Hello World\r", "ECHO Hello World"},
        {"set FOO=Bar\r", "SET FOO=Bar"},
        {"type fruit.txt | find \"apple\"\r", "TYPE fruit.txt | find \"apple\""},
        {"ecHo\\Sub x\r", "ECHO\\Sub x"},
        // Where the interpreter ends the command's name, not where zu's word ends.
        {"echo.Hello World\r", "ECHO.Hello World"},
        {"echo,Hello\r", "ECHO,Hello"},
        {"echo=Hi;There\r", "ECHO=Hi;There"},
        {"cd..\\Sub\r", "CD..\\Sub"},
        {"md.Dir\r", "MD.Dir"},
        {"prog.bat a\r", "PROG.BAT a"},
    };
    for (const Case& c : cases) {
        DriverHarness h;
        h.m.Type(c.typed);
        EXPECT_EQ(h.Request(), c.handedBack) << c.typed;
        EXPECT_EQ(h.lastTerminator, 13);
        std::string typed(c.typed);
        EXPECT_EQ(h.History(1), typed.substr(0, typed.size() - 1)) << c.typed;
    }
    DriverHarness h;
    h.m.Type("  dir /w  \r");
    h.Request();
    EXPECT_EQ(h.zu.driver.CommandWord.View(), "DIR");
    EXPECT_EQ(h.zu.driver.CommandTail.View(), " /w");
    // Translation and the failure check still see zu's word, upper-cased whole.
    DriverHarness dotted;
    dotted.m.Type("echo.Hello World\r");
    dotted.Request();
    EXPECT_EQ(dotted.zu.driver.CommandWord.View(), "ECHO.HELLO");
    EXPECT_EQ(dotted.zu.driver.CommandTail.View(), " World");
}

// A meta-command's line is upper-cased whole: the F10 macro it sets must
// match an upper-cased command word.
TEST(LineInputDriver, AMetaCommandLineIsUpperCasedWhole) {
    DriverHarness h;
    h.m.Type("zu:macro f10 = bye\r");
    EXPECT_EQ(h.Request(), "");
    EXPECT_EQ(h.zu.dictionary.macros.Macro(10).View(), "BYE");
    EXPECT_EQ(h.History(1), "zu:macro f10 = bye");
}

// A learnt misspelling never hides a command that runs as typed: an internal
// command, or a program the interpreter finds, made after the word was learnt.
TEST(LineInputDriver, AWordThatRunsAsTypedIsNotTranslated) {
    struct Case {
        const char* typed;
        const char* program;  // made in C:\ before the line is typed
        const char* handedBack;
    };
    const Case cases[] = {
        {"tpye readme.txt\r", "TPYE.BAT", "TPYE readme.txt"},
        {"dirr\r", "DIRR.COM", "DIRR"},
        {"ver\r", nullptr, "VER"},
        {"tpye readme.txt\r", nullptr, "type readme.txt"},
        {"dirr\r", "DIRR.TXT", "dir"},
    };
    for (const Case& c : cases) {
        DriverHarness h;
        AliasTable& table = h.zu.dictionary.aliases;
        table.count = 6;
        table.Entry(1) = {Word("dir"), 0, 0};
        table.Entry(2) = {Word("DIRR"), 9, 1};
        table.Entry(3) = {Word("TPYE"), 9, 4};
        table.Entry(4) = {Word("type"), 0, 0};
        table.Entry(5) = {Word("VER"), 9, 6};
        table.Entry(6) = {Word("vol"), 0, 0};
        if (c.program) std::ofstream(h.m.root() / c.program) << "@echo off\r\n";
        h.m.Type(c.typed);
        EXPECT_EQ(h.Request(), c.handedBack) << c.typed << (c.program ? c.program : "");
    }
}

// Enter with the cursor inside a line of several rows: the interpreter's
// output must start below the whole line, not on its second row.
TEST(LineInputDriver, EnterInsideALineOfSeveralRowsLeavesTheCursorBelowIt) {
    DriverHarness h;
    h.m.PutCursor(5, 1);
    WriteText(h.zu.console, "C:\\>");
    h.m.Type("echo " + std::string(80, 'x'));
    h.m.Key(0, 71);  // Home
    h.m.Type("\r");
    h.Request();
    WriteText(h.zu.console, "\r\n");  // as the interpreter does after reading a line
    EXPECT_EQ(h.m.CursorRow(), 7);
    EXPECT_EQ(h.m.Row(6), std::string(9, 'x'));
}

TEST(LineInputDriver, EmptyLineIsHandedBackAndStored) {
    DriverHarness h;
    h.m.Type("\r");
    EXPECT_EQ(h.Request(), "");
    EXPECT_EQ(h.lastTerminator, 13);
    EXPECT_EQ(h.zu.dictionary.history.head, 2);
}

TEST(LineInputDriver, KeysWithoutMeaningDoNothing) {
    DriverHarness h;
    h.m.Type(
        "a\t\x1B\x03"
        "b\r");
    h.m.Extended(133);  // F11 is no macro
    EXPECT_EQ(h.Request(), "AB");
}

TEST(LineInputDriver, UpAndDownRecallAndThenTypingOverwrites) {
    DriverHarness h;
    h.m.Type("echo one\r");
    h.Request();
    h.m.Extended(72);
    h.m.Key(0, 71);  // Home
    h.m.Type("ECHO TWO\r");
    EXPECT_EQ(h.Request(), "ECHO TWO");
}

TEST(LineInputDriver, PromptCommandDecidesWhetherThePromptIsPlain) {
    struct Case {
        const char* line;
        bool plain;
    };
    const Case cases[] = {
        {"prompt $p$_$g\r", false}, {"prompt $e[1m$p$g\r", false}, {"PROMPT $E[0m\r", false}, {"prompt $p$g\r", true},
        {"prompt\r", true},
    };
    for (const auto& c : cases) {
        DriverHarness h;
        h.zu.driver.PromptIsPlain = !c.plain;
        h.m.Type(c.line);
        h.Request();
        EXPECT_EQ(h.zu.driver.PromptIsPlain, c.plain) << c.line;
    }
    DriverHarness h;
    h.zu.driver.PromptIsPlain = false;
    h.m.Type("prompt=$p\r");  // "=" does not end zu's command word, but the interpreter's name
    EXPECT_EQ(h.Request(), "PROMPT=$p");
    EXPECT_FALSE(h.zu.driver.PromptIsPlain);
}

TEST(LineInputDriver, ExitAndTheF10WordSaveBeforeTheLineIsStored) {
    struct Case {
        const char* line;
        const char* macro10;
        bool saves;
    };
    const Case cases[] = {
        {"exit\r", "Exit", true},
        {"  bye now\r", "BYE", true},
        {"by\r", "BYE", true},    // translated to bye first
        {"bye\r", "Bye", false},  // a macro with small letters never matches
    };
    for (const auto& c : cases) {
        DriverHarness h;
        h.zu.dictionary.macros.Macro(10) = c.macro10;
        h.zu.dictionary.aliases.count = 2;
        h.zu.dictionary.aliases.Entry(1) = {Word("BY"), 9, 2};
        h.zu.dictionary.aliases.Entry(2) = {Word("bye"), 0, 0};
        h.m.Type(c.line);
        h.Request();
        std::vector<std::string> file = SavedLines(h);
        ASSERT_EQ(!file.empty(), c.saves) << c.line;
        // The ring ends the file with tail, head and recall: nothing was stored yet.
        if (c.saves) {
            EXPECT_EQ(file[file.size() - 2], "1") << c.line;
        }
        EXPECT_EQ(h.zu.dictionary.history.head, 2) << c.line;
    }
}

// The interpreter answers the empty line with a line end and its prompt, which
// then stand right below the messages; none of the messages is blanked.
TEST(LineInputDriver, MetaCommandGivesAnEmptyLineAndThePromptFollowsItsMessages) {
    DriverHarness h;
    h.m.PutCursor(5, 5);
    h.m.Type("zu:save\r");
    EXPECT_EQ(h.Request(), "");
    EXPECT_EQ(h.lastTerminator, 13);
    EXPECT_EQ(h.History(1), "zu:save");
    EXPECT_EQ(h.m.Row(6), "ZU: Saving your dictionary to \"Default.ZU\"");
    // The message ends its own line, the closing line end takes the cursor to row 8.
    EXPECT_EQ(h.m.CursorRow(), 7);
    EXPECT_EQ(h.m.CursorColumn(), 1);
}

// The confirmation holds the macro as stored, however long the line was.
TEST(LineInputDriver, TheMacroConfirmationHoldsTheStoredMacro) {
    const std::string texts[] = {"this is a macro longer than twentyfour chars", "abcdefghijklmnopqrstuvw",
                                 "abcdefghijklmnopqrstuvwxyz1234", std::string(100, 'm')};
    for (const std::string& text : texts) {
        DriverHarness h;
        h.m.PutCursor(5, 1);
        h.m.Type("zu:macro f2 = " + text + "\r");
        h.Request();
        std::string stored = text.substr(0, 24);
        for (char& c : stored) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int row = h.m.CursorRow();
        EXPECT_EQ(h.m.Row(row), "ZU: F2 macro is now \"" + stored + "\"") << text;
        WriteText(h.zu.console, "\r\nC:\\>");  // the interpreter's answer to the empty line
        EXPECT_EQ(h.m.Row(row + 1), "C:\\>") << text;
    }
}

TEST(LineInputDriver, CorrectionPathAnswersWithoutAKeyAndStoresTheLineAgain) {
    DriverHarness h;
    h.m.Type("xyz /w\r");
    EXPECT_EQ(h.Request(), "XYZ /w");
    ShowBadCommand(h);
    h.m.Type("dir\r");  // the answer to the dialog
    h.m.Type("cls\r");  // the next request's line
    EXPECT_EQ(h.Request(), "dir /w");
    EXPECT_EQ(h.History(1), "xyz /w");
    EXPECT_EQ(h.History(2), "xyz /w");
    EXPECT_EQ(h.Request(), "CLS");
}

// Esc in the dialog: the interpreter gets an empty line, nothing is learnt,
// and the message is not blamed again at the next request.
TEST(LineInputDriver, EscInTheDialogHandsBackAnEmptyLine) {
    DriverHarness h;
    h.m.Type("qwerty\r");
    EXPECT_EQ(h.Request(), "QWERTY");
    ShowBadCommand(h);
    h.m.Type("\x1B");
    EXPECT_EQ(h.Request(), "");
    EXPECT_EQ(h.lastTerminator, 13);
    EXPECT_EQ(h.zu.dictionary.aliases.count, 0);
    EXPECT_EQ(h.zu.dictionary.history.head, 2) << "the line is not stored again";
    WriteText(h.zu.console, "\r\nC:\\>");
    h.m.Type("rem\r");
    EXPECT_EQ(h.Request(), "REM");
}

// Only the last command line can have failed, and only when the message
// stands below it: answers to DATE, a program's own input and a message left
// above the line are never blamed.
TEST(LineInputDriver, OnlyTheLastCommandLineIsBlamedAndOnlyForAMessageBelowIt) {
    struct Step {
        std::uint8_t maximum;
        const char* keys;
        const char* output;  // what the interpreter writes after the line
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool blamed;
    };
    const char* bad = "\r\nBad command or file name\r\n\r\nC:\\>";
    const Case cases[] = {
        {"an answer to DATE, then a batch file's message",
         {{128, "date\r", "\r\nCurrent date is Mon 01-04-2027\r\nEnter new date (mm-dd-yy): "},
          {128, "06-15-92\r", bad}},
         false},
        {"a program's own line, then a batch file's message", {{128, "b\r", "\r\n"}, {40, "qqq\r", bad}}, false},
        {"a message above the line", {{128, "xyz\r", "\r\n\r\nC:\\>"}}, false},
        {"a message below the line", {{128, "xyz\r", bad}}, true},
        {"a message below a line on the bottom row", {{128, "cls\r", "\r\n\r\n\r\n"}, {128, "xyz\r", bad}}, true},
    };
    for (const Case& c : cases) {
        DriverHarness h;
        std::ofstream(h.m.root() / "B.BAT") << "@echo off\r\n";
        h.zu.driver.PromptIsPlain = false;
        WriteText(h.zu.console, "Bad command or file name\r\n\r\n");
        h.m.PutCursor(c.blamed ? 23 : 5, 1);
        WriteText(h.zu.console, "C:\\>");
        for (const Step& s : c.steps) {
            h.m.Type(s.keys);
            h.Request(s.maximum);
            WriteText(h.zu.console, s.output);
        }
        h.m.Type("cls\r");
        EXPECT_EQ(h.Request(), c.blamed ? "cls" : "CLS") << c.name;
    }
}

// A corrected EXIT leaves the interpreter as a typed one does: what was just
// learnt must be saved then, or it is lost. A corrected PROMPT is analysed.
TEST(LineInputDriver, ACorrectedLineIsTreatedAsTyped) {
    {
        DriverHarness h;
        h.m.Type("exti\r");
        EXPECT_EQ(h.Request(), "EXTI");
        ShowBadCommand(h);
        h.m.Type("exit\r");
        EXPECT_EQ(h.Request(), "exit");
        std::vector<std::string> file = SavedLines(h);
        ASSERT_FALSE(file.empty()) << "saved on EXIT";
        auto learnt = std::find_if(file.begin(), file.end(), [](const std::string& line) {
            return line.size() > 9 && line.substr(8) == " EXTI";
        });
        EXPECT_NE(learnt, file.end()) << "with the word just learnt";
    }
    {
        DriverHarness h;
        h.m.Type("promtp $p$_$g\r");
        EXPECT_EQ(h.Request(), "PROMTP $p$_$g");
        ShowBadCommand(h);
        h.m.Type("prompt\r");
        EXPECT_EQ(h.Request(), "prompt $p$_$g");
        EXPECT_FALSE(h.zu.driver.PromptIsPlain);
    }
}

// Relate only tells the driver; the driver says it, over the answer it could not keep.
TEST(LineInputDriver, AnAnswerThatFindsTheTableFullIsRefusedWithAMessage) {
    DriverHarness h;
    AliasTable& table = h.zu.dictionary.aliases;
    for (std::uint16_t i = 1; i <= 254; ++i) table.Entry(i) = {Word("W" + std::to_string(1000 + i)), 0, 0};
    table.count = 254;
    h.m.Type("xyz\r");
    EXPECT_EQ(h.Request(), "XYZ");
    ShowBadCommand(h);
    h.m.Type("dir\r");
    h.Request();
    EXPECT_EQ(table.count, 254);
    int row = 1;
    while (row < 25 && h.m.Row(row) != "press [Enter]:Alias table is full.") ++row;
    EXPECT_EQ(h.m.Row(row), "press [Enter]:Alias table is full.");
    EXPECT_EQ(h.m.CursorRow(), row + 1);
}

TEST(LineInputDriver, CtrlBackslashHandsTheRequestToDosAndBack) {
    DriverHarness h;
    h.m.Type("abc\x1C");
    // DOS's own input then reads the line, echoing it.
    h.m.Type("dos\r");
    EXPECT_EQ(h.Request(), "dos");
    EXPECT_FALSE(h.zu.driver.EditorEnabled);
    // In plain mode a first key other than Ctrl-\ goes to DOS with the rest.
    h.m.Type("xy\r");
    EXPECT_EQ(h.Request(), "xy");
    // Ctrl-\ as the first key brings the editor back for this request.
    h.m.Type(
        "\x1C"
        "cls\r");
    EXPECT_EQ(h.Request(), "CLS");
    EXPECT_TRUE(h.zu.driver.EditorEnabled);
}

TEST(LineInputDriver, HandBackLineFitsTheCallersBuffer) {
    DriverHarness h;
    // A translation longer than the typed word must not overrun a small buffer.
    h.zu.dictionary.aliases.count = 2;
    h.zu.dictionary.aliases.Entry(1) = {Word("D"), 9, 2};
    h.zu.dictionary.aliases.Entry(2) = {Word("directoryofwords"), 0, 0};
    h.m.Type("d x\r");
    EXPECT_EQ(h.Request(10), "directory");
    EXPECT_EQ(h.lastTerminator, 13);
}

TEST(LineInputDriver, SmallBuffersAreServedInPlaceWithTheirOwnMaximum) {
    DriverHarness h;
    h.m.Type("abcdef\r");
    EXPECT_EQ(h.Request(4), "ABC");
}

TEST(LineInputDriver, ServingARequestAllocatesNothing) {
    DriverHarness h;
    h.m.Type("echo hello there\r");
    h.Request();  // warm up
    h.m.Type("dir");
    h.m.Extended(75);
    h.m.Extended(72);
    h.m.Key(8, 14);
    h.m.Type("x\r");
    allocations = 0;
    countingAllocations = true;
    h.Ask();
    countingAllocations = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace zu
