// Ctrl-C and Ctrl-Break as DOS looks for them: which calls look, "^C", INT 23h
// and what its answer does.
#include <gtest/gtest.h>

#include "DosGuest.hpp"
#include "machine/DosProcess.hpp"
#include "pc/Interrupts.hpp"

namespace zu::test {
namespace {

using machine::Key;
constexpr Key CtrlC{3, 0x2E};
constexpr Key CtrlBreak{0, 0};

// INT 23h that counts its calls and lets the program go on.
struct BreakHook {
    explicit BreakHook(DosGuest& g) {
        FarPtr at = g.machine().RegisterRoutine([this](Registers&) { ++calls; });
        g.memory().Write16(pc::BreakInterrupt * 4u, at.offset);
        g.memory().Write16(pc::BreakInterrupt * 4u + 2, at.segment);
    }
    int calls = 0;
};

void SetBreak(DosGuest& g, bool on) {
    Registers r = g.Call(0x33);
    r.set_al(1);
    r.set_dl(on ? 1 : 0);
    g.Int21(r);
}

struct BreakCase {
    const char* name;
    std::uint8_t function;
    bool breakOn;
    bool looks;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class DosBreakLook : public ::testing::TestWithParam<BreakCase> {};

// A break typed ahead (in the BIOS buffer) is found by the calls that look.
TEST_P(DosBreakLook, OnlyTheCallsThatLookShowCaretCAndCallInt23) {
    const BreakCase& c = GetParam();
    DosGuest g;
    BreakHook hook(g);
    SetBreak(g, c.breakOn);
    g.machine().Keys().Queue().Push(CtrlC);
    g.m.Type("x");  // for the reads, once the break is gone
    Registers r = g.Call(c.function);
    r.set_dl('z');
    r.dx = c.function == 0x09 ? g.Put(DosGuest::Buffer, "ok$").offset : r.dx;
    if (c.function == 0x40) {
        g.Write(1, "ok");
    } else {
        g.Int21(r);
    }
    EXPECT_EQ(hook.calls, c.looks ? 1 : 0);
    EXPECT_EQ(g.m.Row(1).substr(0, 2) == "^C", c.looks) << g.m.Row(1);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DosBreakLook,
    ::testing::Values(BreakCase{"ReadWithEcho", 0x01, false, true}, BreakCase{"WriteCharacter", 0x02, false, true},
                      BreakCase{"DirectInput", 0x07, false, false}, BreakCase{"InputNoEcho", 0x08, false, true},
                      BreakCase{"WriteString", 0x09, false, true}, BreakCase{"InputStatus", 0x0B, false, true},
                      BreakCase{"ConsoleHandleWrite", 0x40, false, true},
                      BreakCase{"CurrentDiskBreakOff", 0x19, false, false},
                      BreakCase{"CurrentDiskBreakOn", 0x19, true, true},
                      BreakCase{"GetVectorBreakOn", 0x35, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosBreak, AReadGoesOnWhenInt23LetsItAndCtrlBreakCountsAsCtrlC) {
    DosGuest g;
    BreakHook hook(g);
    g.m.Key(CtrlBreak.character, CtrlBreak.scanCode);
    g.m.Key(CtrlC.character, CtrlC.scanCode);
    g.m.Type("a");
    Registers r = g.Int21(g.Call(0x08));
    EXPECT_EQ(r.al(), 'a');
    EXPECT_EQ(hook.calls, 2);
    EXPECT_EQ(g.m.Row(1), "^C");
    EXPECT_EQ(g.m.Row(2), "^C");
}

// In function 0Ah, and in F2's character: the line starts afresh below.
TEST(DosBreak, LineInputStartsAfreshWhenInt23LetsTheProgramGoOn) {
    DosGuest g;
    BreakHook hook(g);
    g.m.Type("ab");
    g.m.Key(CtrlC.character, CtrlC.scanCode);
    g.m.Type("cd");
    g.m.Extended(0x3C);  // F2
    g.m.Key(CtrlBreak.character, CtrlBreak.scanCode);
    g.m.Type("ef\r");
    g.memory().Write8(g.At(DosGuest::Buffer), 20);
    Registers r = g.Call(0x0A);
    r.dx = DosGuest::Buffer;
    g.Int21(r);
    EXPECT_EQ(g.Get(DosGuest::Buffer + 2, g.memory().Read8(g.At(DosGuest::Buffer + 1))), "ef");
    EXPECT_EQ(hook.calls, 2);
    EXPECT_EQ(g.m.Row(1), "ab^C");
    EXPECT_EQ(g.m.Row(2), "cd^C");
    EXPECT_EQ(g.m.Row(3), "ef");
}

TEST(DosBreak, TheKeysTypedBeforeTheBreakGoWithIt) {
    DosGuest g;
    BreakHook hook(g);
    for (Key k : {Key{'a', 0x1E}, CtrlC}) g.machine().Keys().Queue().Push(k);
    g.Write(1, "x");
    EXPECT_TRUE(g.machine().Keys().Queue().Empty());
    EXPECT_EQ(g.m.Row(1), "^C");
    EXPECT_EQ(g.m.Row(2), "x");
}

// With no handler of a program's own, a break ends the program; a caller
// that is no program gets the end itself, marked as by Ctrl-C.
TEST(DosBreak, TheMachinesOwnInt23EndsTheProgram) {
    DosGuest g;
    g.machine().Keys().Queue().Push(CtrlC);
    try {
        g.Write(1, "x");
        FAIL() << "the write went on";
    } catch (const machine::ProgramEnded& ended) {
        EXPECT_EQ(ended.how, 1);
    }
}

}  // namespace
}  // namespace zu::test
