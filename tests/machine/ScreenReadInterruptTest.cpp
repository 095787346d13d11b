// The three video BIOS calls of a screen read (mode, cursor move, read) take
// a short way through the machine while INT 10h names the BIOS itself. What
// they leave behind must be what any INT leaves, and a hook must still see
// every one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/TestMachine.hpp"
#include "machine/Machine.hpp"
#include "platform/Platform.hpp"

namespace zu::test {
namespace {

constexpr std::uint8_t VideoInterrupt = 0x10;
constexpr std::uint8_t GetMode = 0x0F;
constexpr std::uint8_t SetCursorPosition = 0x02;
constexpr std::uint8_t ReadCharAttr = 0x08;
// The BIOS's video routine F000:F065 named by another segment and offset: the
// same routine, but no longer the vector the short way looks for.
constexpr FarPtr VideoRoutineAlias{0xFF06, 0x0005};
constexpr std::uint16_t FrameBytes = 6;

struct Outcome {
    Registers r;
    std::uint8_t frame[FrameBytes];  // the bytes below the caller's SP
    int cursorRow, cursorColumn;
};

Outcome RunService(bool throughAlias, std::uint8_t service, std::uint16_t ss, std::uint16_t sp) {
    TestMachine m;
    m.screen().SetCell(7, 11, {'k', 0x1E});
    m.PutCursor(8, 12);
    if (throughAlias) platform::SetInterruptVector(m.platform(), VideoInterrupt, VideoRoutineAlias);
    Registers r = m.platform().Call(service);
    r.ss = ss;
    r.sp = sp;
    r.flags = 0x0A47;
    r.dx = 0x0203;  // row 3, column 4 for the cursor move
    m.machine().Interrupt(VideoInterrupt, r);
    Outcome out{r, {}, m.CursorRow(), m.CursorColumn()};
    for (std::uint16_t i = 0; i < FrameBytes; ++i)
        out.frame[i] = m.machine().Read8(FarPtr{ss, static_cast<std::uint16_t>(sp - FrameBytes + i)});
    return out;
}

TEST(ScreenReadInterrupt, LeavesWhatTheOrdinaryInterruptPathLeaves) {
    struct Stack {
        const char* what;
        std::uint16_t ss, sp;
    };
    const Stack stacks[] = {
        {"in the middle of a segment", 0x9800, 0x0F00},
        {"SP 0", 0x9800, 0x0000},
        {"a frame split by the segment's end", 0x9800, 0x0002},
        {"a frame across the top of the address space", 0xFFFF, 0x0013},
        {"a frame wholly above 1 MiB", 0xFFFF, 0x0030},
    };
    for (std::uint8_t service : {GetMode, SetCursorPosition, ReadCharAttr}) {
        for (const auto& s : stacks) {
            Outcome fast = RunService(false, service, s.ss, s.sp);
            Outcome ordinary = RunService(true, service, s.ss, s.sp);
            EXPECT_EQ(fast.r, ordinary.r) << s.what << ", service " << int{service};
            EXPECT_EQ(fast.r.sp, s.sp) << s.what;
            for (std::uint16_t i = 0; i < FrameBytes; ++i)
                EXPECT_EQ(fast.frame[i], ordinary.frame[i]) << s.what << ", frame byte " << i;
            EXPECT_EQ(fast.cursorRow, ordinary.cursorRow) << s.what;
            EXPECT_EQ(fast.cursorColumn, ordinary.cursorColumn) << s.what;
        }
    }
    // The frame an INT pushes: return offset FFF0h and segment F000h, then the flags.
    Outcome fast = RunService(false, ReadCharAttr, 0x9800, 0x0F00);
    const std::uint8_t pushed[FrameBytes] = {0xF0, 0xFF, 0x00, 0xF0, 0x47, 0x0A};
    for (std::uint16_t i = 0; i < FrameBytes; ++i) EXPECT_EQ(fast.frame[i], pushed[i]) << "frame byte " << i;
    EXPECT_EQ(fast.r.ax, 0x1E6B);
    EXPECT_EQ(RunService(false, SetCursorPosition, 0x9800, 0x0F00).cursorRow, 3);
    EXPECT_EQ(RunService(false, GetMode, 0x9800, 0x0F00).r.ax, 0x5003);
}

TEST(ScreenReadInterrupt, AHookOfTheVideoBiosSeesEveryCallOfACellRead) {
    TestMachine m;
    const auto& p = m.platform();
    m.screen().SetCell(2, 4, {'z', 0x07});
    FarPtr bios = platform::GetInterruptVector(p, VideoInterrupt);
    std::vector<std::uint8_t> seen;
    FarPtr hook = m.machine().RegisterRoutine([&](Registers& r) {
        seen.push_back(r.ah());
        m.machine().CallFar(bios, r);
    });
    platform::SetInterruptVector(p, VideoInterrupt, hook);

    platform::VideoMode mode = platform::GetVideoMode(p);
    platform::SetCursorPosition(p, mode.page, 2, 4);
    EXPECT_EQ(platform::ReadCharacterAtCursor(p, 0), 'z');
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{GetMode, SetCursorPosition, ReadCharAttr}));
    EXPECT_EQ(mode.columns, 80);

    platform::SetInterruptVector(p, VideoInterrupt, bios);
    platform::GetVideoMode(p);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace zu::test
