// The BIOS services that programs of files call: equipment, memory size, the
// system services they probe, the tick count and the timer tick itself.
#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"

namespace zu {
namespace {

Registers Call(machine::Machine& m, std::uint8_t interrupt, std::uint16_t ax, std::uint16_t flags = 0x0202) {
    Registers r;
    r.ss = 0x8000;
    r.sp = 0xFFFE;
    r.ax = ax;
    r.flags = flags;
    m.Interrupt(interrupt, r);
    return r;
}

TEST(ProgramBiosTest, EquipmentMemoryAndTheSystemServices) {
    test::TestMachine colour, mono(7);
    EXPECT_EQ(Call(colour.machine(), 0x11, 0).ax & 0x30, 0x20);
    EXPECT_EQ(Call(mono.machine(), 0x11, 0).ax & 0x30, 0x30);
    EXPECT_EQ(Call(colour.machine(), 0x12, 0).ax, 640);
    Registers extended = Call(colour.machine(), 0x15, 0x8800, 0x0203);
    EXPECT_EQ(extended.ax, 0);
    EXPECT_FALSE(extended.cf());
    Registers configuration = Call(colour.machine(), 0x15, 0xC000);
    EXPECT_EQ(configuration.ah(), 0x86);
    EXPECT_TRUE(configuration.cf());
}

// INT 08h steps the count that INT 1Ah reads and calls INT 1Ch, with the
// registers of the code it broke into left as they were.
TEST(ProgramBiosTest, ATimerTickStepsTheCountAndCallsTheUserTick) {
    test::TestMachine g;
    machine::Machine& m = g.machine();
    int userTicks = 0;
    FarPtr hook = m.RegisterRoutine([&userTicks](Registers& r) {
        ++userTicks;
        r.ax = 0xDEAD;
    });
    m.Write16({0, 0x1C * 4}, hook.offset);
    m.Write16({0, 0x1C * 4 + 2}, hook.segment);
    Registers set = Call(m, 0x1A, 0x0100);
    set.cx = 0x0018;
    set.dx = 0x00AF;  // one tick before midnight
    set.ax = 0x0100;
    m.Interrupt(0x1A, set);
    Registers tick = Call(m, 0x08, 0x1234);
    EXPECT_EQ(tick.ax, 0x1234);
    EXPECT_EQ(userTicks, 1);
    Registers after = Call(m, 0x1A, 0x0000);
    EXPECT_EQ(after.cx, 0);  // gone round
    EXPECT_EQ(after.dx, 0);
    EXPECT_EQ(after.al(), 1);  // midnight passed, told once
    EXPECT_EQ(Call(m, 0x1A, 0x0000).al(), 0);
}

}  // namespace
}  // namespace zu
