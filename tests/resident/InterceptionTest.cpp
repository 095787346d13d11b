/*
 * These tests drive INT 21h on an emulated machine and check what the interception does with the
 * request: serves it, passes it on or, once removed, never sees it. The fixture first puts a spy
 * on vector 21h, and a test then installs the interception over it, so a request handed on lands
 * in the spy's record. The order matters, because the handler found at installation is the one
 * that requests go on to and that removal puts back. Drivers are plain functions that serve a
 * request by returning a RequestExit.
 */
#include "resident/Interception.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "kit/TestMachine.hpp"

namespace zu {
namespace {

// Watches what reaches DOS behind the interception for the two functions
// the tests use, and answers them itself.
struct SpyDos {
    std::vector<Registers> seen;
    FarPtr address;
};

class InterceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        FarPtr dos = platform::GetInterruptVector(m.platform(), 0x21);
        spy.address = m.machine().RegisterRoutine([this, dos](Registers& r) {
            // Functions other than 0Ah and 30h go on to the handler found before the spy, so DOS
            // calls made while setting up still work and leave no entry in the record.
            if (r.ah() != 0x0A && r.ah() != 0x30) return m.machine().CallFar(dos, r);
            // Recorded before the answer is written, so the entry holds the registers as they
            // arrived.
            spy.seen.push_back(r);
            r.set_cf(true);  // a visible answer of "DOS"
            r.ax = 0x1234;
        });
        platform::SetInterruptVector(m.platform(), 0x21, spy.address);
        spy.seen.clear();
    }

    ProgramContext Context() {
        return {m.machine(), test::TestPsp, test::TestData, platform::Platform::DataBytes, test::TestStack, 0x7FF0};
    }

    // A caller elsewhere in memory, with its own stack.
public:
    // Public and static so that a driver, which is a free function, can build a caller too. The
    // registers hold distinct values, so a swapped or lost one shows in a comparison; for AH 0Ah,
    // AX is 0x0A11.
    static Registers Caller(std::uint8_t ah) {
        Registers r;
        r.ax = static_cast<std::uint16_t>(ah << 8 | 0x11);
        r.bx = 0x2222;
        r.cx = 0x3333;
        r.dx = 0x0010;
        r.si = 0x5555;
        r.di = 0x6666;
        r.bp = 0x7777;
        r.ds = 0x8000;
        r.es = 0x8100;
        r.ss = 0x8200;
        r.sp = 0x0400;
        r.flags = 0x0202 | ZeroFlag;
        return r;
    }

    test::TestMachine m;
    SpyDos spy;
};

TEST_F(InterceptionTest, OtherFunctionsReachDosUntouched) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    Registers r = Caller(0x30);
    Registers sent = r;
    m.machine().Interrupt(0x21, r);
    ASSERT_EQ(spy.seen.size(), 1u);
    Registers arrived = spy.seen[0];
    // INT pushes three words, so SP arrives as 0x03FA; adding 6 gives 0x0400 again. The comparison
    // would fail if the interception left anything of its own on the caller's stack.
    arrived.sp = static_cast<std::uint16_t>(arrived.sp + 6);  // what INT pushed
    EXPECT_EQ(arrived, sent);
}

RequestExit CompleteAfterWriting(ZuState& zu) {
    // Writes to the saved copy on the caller's stack, not to a live register; BX takes the value
    // when the frame is restored.
    SetCallerFrameWord(zu, caller_frame::BX, 0xBEEF);
    // The caller's stack holds the frame right below what INT pushed.
    EXPECT_EQ(zu.request.CallerFrameAddress.offset, 0x0400 - 6 - 18);
    EXPECT_EQ(zu.request.RequestActive, 1);
    return RequestExit::CompleteRequest;
}

TEST_F(InterceptionTest, CompleteRequestGivesBackRegistersAndFlags) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    interception.RegisterDriver(&CompleteAfterWriting);
    Registers r = Caller(0x0A);
    Registers expected = r;
    // BX is the one register the driver changed; AX must not become 0x1234, which would mean DOS
    // had answered.
    expected.bx = 0xBEEF;
    m.machine().Interrupt(0x21, r);
    EXPECT_TRUE(spy.seen.empty());
    EXPECT_EQ(r, expected);
    EXPECT_EQ(zu.request.RequestActive, 0);
    // Back at the value given in Context(), so serving a request leaves nothing on zu's own stack.
    EXPECT_EQ(zu.platform.StackPointer(), 0x7FF0);
}

RequestExit PassThrough(ZuState&) { return RequestExit::PassRequestThrough; }

// What INT 23h does while the driver serves: CF as it answers a break.
bool breakEndsProgram = true;
RequestExit AskInt23(ZuState& zu) {
    Registers r = zu.platform.Call(0);
    // CF goes in set, so a handler that does nothing leaves it set; a clear flag afterwards proves
    // that one cleared it.
    r.set_cf(true);
    zu.platform.Interrupt(0x23, r);
    breakEndsProgram = r.cf();
    return RequestExit::CompleteRequest;
}

// A break DOS finds while zu runs, and while it serves a caller (with BREAK
// ON), lets zu go on; the caller's INT 23h is back afterwards.
TEST_F(InterceptionTest, ABreakLetsZuGoOn) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    AskInt23(zu);
    EXPECT_FALSE(breakEndsProgram);
    interception.RegisterDriver(&AskInt23);
    // This handler would end the program. It is installed after the interception, so it is the
    // caller's own and must be set aside while the request is served.
    FarPtr callers = m.machine().RegisterRoutine([](Registers& r) { r.set_cf(true); });
    platform::SetInterruptVector(m.platform(), 0x23, callers);
    // Set again, or the result of the first call would let the second check pass.
    breakEndsProgram = true;
    Registers r = Caller(0x0A);
    m.machine().Interrupt(0x21, r);
    EXPECT_FALSE(breakEndsProgram);
    EXPECT_EQ(platform::GetInterruptVector(m.platform(), 0x23), callers);
}

TEST_F(InterceptionTest, PassRequestThroughLetsDosServe) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    interception.RegisterDriver(&PassThrough);
    Registers r = Caller(0x0A);
    Registers sent = r;
    m.machine().Interrupt(0x21, r);
    ASSERT_EQ(spy.seen.size(), 1u);
    Registers arrived = spy.seen[0];
    arrived.sp = static_cast<std::uint16_t>(arrived.sp + 6);
    EXPECT_EQ(arrived, sent);
    EXPECT_EQ(r.ax, 0x1234);  // DOS's answer reaches the caller
}

RequestExit AskAgainInside(ZuState& zu) {
    // GoogleTest builds this class name from suite and test name, so that test must stay above
    // this function and keep its name.
    Registers inner = InterceptionTest_CompleteRequestGivesBackRegistersAndFlags_Test::Caller(0x0A);
    zu.platform.Bus().Interrupt(0x21, inner);
    return RequestExit::CompleteRequest;
}

TEST_F(InterceptionTest, RequestWhileServingGoesToDos) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    interception.RegisterDriver(&AskAgainInside);
    Registers r = Caller(0x0A);
    m.machine().Interrupt(0x21, r);
    // The one entry is the inner request; the driver completed the outer one. Were the inner one
    // served by the driver as well, it would call itself without end.
    ASSERT_EQ(spy.seen.size(), 1u);
    EXPECT_EQ(spy.seen[0].ah(), 0x0A);
}

TEST_F(InterceptionTest, AfterRemovalRequestsGoStraightToThePreviousHandler) {
    ZuState zu(Context());
    Interception interception;
    interception.InstallInterception(zu);
    // The driver stays registered on purpose: if it were still reached after the removal, the spy
    // would record nothing.
    interception.RegisterDriver(&CompleteAfterWriting);
    interception.RemoveInterception(zu);
    EXPECT_EQ(platform::GetInterruptVector(m.platform(), 0x21), spy.address);
    Registers r = Caller(0x0A);
    m.machine().Interrupt(0x21, r);
    EXPECT_EQ(spy.seen.size(), 1u);
}

}  // namespace
}  // namespace zu
