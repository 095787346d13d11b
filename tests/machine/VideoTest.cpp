#include "machine/Video.hpp"

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"
#include "platform/Platform.hpp"

namespace zu::test {
namespace {

using machine::Video;

struct TeletypeCase {
    const char* what;
    int startRow, startColumn;  // from 1
    const char* text;
    int endRow, endColumn;
    int scrolled;  // rows the screen moved up
};

// The rules zu's editor relies on, in 80 and 40 columns.
TEST(Video, TeletypeRules) {
    const TeletypeCase cases[] = {
        {"printable advances", 5, 1, "ab", 5, 3, 0},
        {"last column wraps", 5, 80, "x", 6, 1, 0},
        {"bottom right scrolls", 25, 80, "x", 25, 1, 1},
        {"backspace moves left", 5, 10, "\b", 5, 9, 0},
        {"backspace in column 1 stays", 5, 1, "\b", 5, 1, 0},
        {"backspace never leaves its row", 6, 1, "\b\b", 6, 1, 0},
        {"carriage return", 5, 40, "\r", 5, 1, 0},
        {"line feed keeps the column", 5, 40, "\n", 6, 40, 0},
        {"line feed at the bottom scrolls", 25, 7, "\n", 25, 7, 1},
        {"bell moves nothing", 5, 5, "\a", 5, 5, 0},
    };
    for (const auto& c : cases) {
        TestMachine m;
        m.screen().SetCell(1, 0, {'M', 7});  // row 2, to see a scroll
        m.PutCursor(c.startRow, c.startColumn);
        for (const char* p = c.text; *p; ++p) m.screen().Teletype(static_cast<std::uint8_t>(*p));
        EXPECT_EQ(m.CursorRow(), c.endRow) << c.what;
        EXPECT_EQ(m.CursorColumn(), c.endColumn) << c.what;
        EXPECT_EQ(m.Row(2 - c.scrolled), "M") << c.what;
    }
    TestMachine narrow(1);
    narrow.PutCursor(3, 40);
    narrow.screen().Teletype('x');
    EXPECT_EQ(narrow.CursorRow(), 4);
    EXPECT_EQ(narrow.CursorColumn(), 1);
    EXPECT_EQ(narrow.Row(3, false).size(), 40u);
}

TEST(Video, ServicesThroughTheBios) {
    TestMachine m;
    const auto& p = m.platform();
    platform::VideoMode mode = platform::GetVideoMode(p);
    EXPECT_EQ(mode.mode, 3);
    EXPECT_EQ(mode.columns, 80);
    EXPECT_EQ(mode.page, 0);
    platform::SetCursorPosition(p, 0, 3, 4);
    platform::BiosCursor at = platform::GetCursorPosition(p, 0);
    EXPECT_EQ(at.row, 3);
    EXPECT_EQ(at.column, 4);

    Registers r = p.Call(0x09);  // character and attribute, three times
    r.set_al('Q');
    r.set_bl(0x1E);
    r.cx = 3;
    p.Interrupt(0x10, r);
    EXPECT_EQ(m.Row(4), "    QQQ");
    EXPECT_EQ(m.screen().CellAt(3, 6).attribute, 0x1E);
    EXPECT_EQ(platform::ReadCharacterAtCursor(p, 0), 'Q');
    EXPECT_EQ(m.CursorColumn(), 5);  // 09h leaves the cursor where it was

    r = p.Call(0x06);  // scroll rows 4 to 5 up by one, blanking with 70h
    r.set_al(1);
    r.set_bh(0x70);
    r.cx = 0x0300;
    r.dx = 0x044F;
    p.Interrupt(0x10, r);
    EXPECT_EQ(m.Row(4), "");
    EXPECT_EQ(m.screen().CellAt(4, 0).attribute, 0x70);

    platform::SetCursorShape(p, 0x2000);
    EXPECT_EQ(m.screen().Look(), machine::CursorLook::Hidden);
    platform::SetCursorShape(p, 0x0007);
    EXPECT_EQ(m.screen().Look(), machine::CursorLook::Block);
    platform::SetCursorShape(p, 0x0607);
    EXPECT_EQ(m.screen().Look(), machine::CursorLook::Line);

    r = p.Call(0x00);  // mode 7 clears the screen into B000h
    r.set_al(7);
    p.Interrupt(0x10, r);
    EXPECT_EQ(m.screen().Segment(), 0xB000);
    EXPECT_EQ(m.Row(4), "");
    EXPECT_EQ(m.CursorRow(), 1);
}

TEST(Machine, AHookedVectorContinuesAtThePreviousOneUnchanged) {
    TestMachine m;
    const auto& p = m.platform();
    FarPtr previous = platform::GetInterruptVector(p, 0x21);
    std::vector<Registers> seen;
    FarPtr hook = m.machine().RegisterRoutine([&](Registers& r) {
        if (r.ah() == 0x30) seen.push_back(r);
        m.machine().CallFar(previous, r);
    });
    platform::SetInterruptVector(p, 0x21, hook);
    Registers r = p.Call(0x30);  // DOS version
    r.bx = 0x1111;
    r.flags |= ZeroFlag | CarryFlag;
    Registers sent = r;
    p.Interrupt(0x21, r);
    ASSERT_EQ(seen.size(), 1u);
    Registers arrived = seen[0];
    arrived.sp = static_cast<std::uint16_t>(arrived.sp + 6);
    EXPECT_EQ(arrived, sent);
    EXPECT_EQ(r.al(), 5);  // DOS answered through the hook
    EXPECT_EQ(r.sp, sent.sp);
    platform::SetInterruptVector(p, 0x21, previous);
    p.Interrupt(0x21, r);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace zu::test
