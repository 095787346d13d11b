// What INT leaves on the caller's stack for the routine it runs: the return
// offset at SS:SP, the return segment above it and the flags above that,
// wherever the stack stands (including frames that wrap their segment or the
// top of the address space).
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/Machine.hpp"

namespace zu::machine {
namespace {

constexpr std::uint8_t TestInterrupt = 0x60;
constexpr std::uint16_t ReturnSegment = 0xF000;
constexpr std::uint16_t ReturnOffset = 0xFFF0;

struct Seen {
    std::uint16_t sp = 0;
    std::uint16_t words[3] = {};
};

TEST(InterruptFrameTest, FrameWordsAtEveryStackPosition) {
    struct Case {
        const char* what;
        std::uint16_t ss, sp;
    };
    const Case cases[] = {
        {"in the middle of a segment", 0x9000, 0x7FF0},
        {"SP 0 wraps to the segment's top", 0x9000, 0x0000},
        {"a frame split by the segment's end", 0x9000, 0x0002},
        {"one byte short of a whole frame", 0x9000, 0x0005},
        {"exactly a whole frame", 0x9000, 0x0006},
        {"a frame across the top of the address space", 0xFFFF, 0x0013},
        {"a frame wholly above 1 MiB, wrapping to 0", 0xFFFF, 0x0030},
    };
    for (const auto& c : cases) {
        Machine machine;
        Seen seen;
        FarPtr routine = machine.RegisterRoutine([&](Registers& r) {
            seen.sp = r.sp;
            for (int i = 0; i < 3; ++i)
                seen.words[i] = machine.Mem().Read16(FarPtr{r.ss, static_cast<std::uint16_t>(r.sp + 2 * i)});
        });
        machine.Mem().Write16(TestInterrupt * 4u, routine.offset);
        machine.Mem().Write16(TestInterrupt * 4u + 2, routine.segment);

        Registers r;
        r.ss = c.ss;
        r.sp = c.sp;
        r.flags = 0x0A47;
        machine.Interrupt(TestInterrupt, r);

        EXPECT_EQ(seen.sp, static_cast<std::uint16_t>(c.sp - 6)) << c.what;
        EXPECT_EQ(seen.words[0], ReturnOffset) << c.what;
        EXPECT_EQ(seen.words[1], ReturnSegment) << c.what;
        EXPECT_EQ(seen.words[2], 0x0A47) << c.what;
        EXPECT_EQ(r.sp, c.sp) << c.what;
    }
}

TEST(InterruptFrameTest, FarPointerReadsWrapAtTheTopOfMemory) {
    Memory memory;
    memory.Write16(Memory::Size - 2, 0x1234);  // offset in the last two bytes
    memory.Write16(0, 0xABCD);                 // segment wrapped round to 0
    EXPECT_EQ(memory.ReadFarPtr(Memory::Size - 2), (FarPtr{0xABCD, 0x1234}));
    memory.Write16(0x84, 0x0010);
    memory.Write16(0x86, 0xF800);
    EXPECT_EQ(memory.ReadFarPtr(0x84), (FarPtr{0xF800, 0x0010}));
}

}  // namespace
}  // namespace zu::machine
