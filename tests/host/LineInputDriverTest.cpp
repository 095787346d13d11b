#include "host/LineInputDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "host/DriverHarness.hpp"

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

TEST(LineInputDriver, HandsBackTheLineUpperCasedAndTrimmedAndKeepsItAsTyped) {
    DriverHarness h;
    h.m.Type("  dir /w  \r");
    EXPECT_EQ(h.Request(), "DIR /W");
    EXPECT_EQ(h.lastTerminator, 13);
    EXPECT_EQ(h.History(1), "  dir /w  ");
    EXPECT_EQ(h.zu.driver.CommandWord.View(), "DIR");
    EXPECT_EQ(h.zu.driver.CommandTail.View(), " /W");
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
    h.m.Type("prompt=$p\r");  // "=" does not end the command word
    EXPECT_EQ(h.Request(), "PROMPT=$P");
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

TEST(LineInputDriver, MetaCommandGivesAnEmptyLineAndClearingItClimbsARow) {
    DriverHarness h;
    h.m.PutCursor(5, 5);
    h.m.Type("zu:save\r");
    EXPECT_EQ(h.Request(), "");
    EXPECT_EQ(h.lastTerminator, 13);
    EXPECT_EQ(h.History(1), "zu:save");
    EXPECT_EQ(h.m.Row(6), "ZU: Saving your dictionary to \"Default.ZU\"");
    // The closing line end leaves the cursor in column 1 of row 8; walking the
    // seven characters of the line back from there ends on row 7.
    EXPECT_EQ(h.m.CursorRow(), 7);
    EXPECT_EQ(h.m.CursorColumn(), 74);
}

TEST(LineInputDriver, CorrectionPathAnswersWithoutAKeyAndStoresTheLineAgain) {
    DriverHarness h;
    h.m.Type("xyz /w\r");
    EXPECT_EQ(h.Request(), "XYZ /W");
    ShowBadCommand(h);
    h.m.Type("dir\r");  // the answer to the dialog
    h.m.Type("cls\r");  // the next request's line
    EXPECT_EQ(h.Request(), "dir /W");
    EXPECT_EQ(h.History(1), "xyz /w");
    EXPECT_EQ(h.History(2), "xyz /w");
    EXPECT_EQ(h.Request(), "CLS");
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
        EXPECT_EQ(h.Request(), "PROMTP $P$_$G");
        ShowBadCommand(h);
        h.m.Type("prompt\r");
        EXPECT_EQ(h.Request(), "prompt $P$_$G");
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
