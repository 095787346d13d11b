#include "host/LineInputDriver.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/DriverHarness.hpp"

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
}  // namespace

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
    h.m.Type("a\t\x1B\x03" "b\r");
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
        {"prompt $p$_$g\r", false}, {"prompt $e[1m$p$g\r", false}, {"PROMPT $E[0m\r", false},
        {"prompt $p$g\r", true},    {"prompt\r", true},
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
    h.m.Type("\x1C" "cls\r");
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
