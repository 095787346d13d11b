#include "editor/Console.hpp"

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"

namespace zu {
namespace {

TEST(Console, WritesThroughTeletypeAndReadsCursorFromOne) {
    test::TestMachine m;
    Console c(m.platform());
    EXPECT_EQ(GetCursor(c), 0x0101);
    WriteText(c, "ab\xFF");
    EXPECT_EQ(m.Row(1, false).substr(0, 4), "ab  ");
    EXPECT_EQ(GetCursor(c), 0x0104);
    SetCursor(c, 0x0101);
    EXPECT_EQ(m.CursorRow(), 1);
    EXPECT_EQ(m.CursorColumn(), 1);
}

TEST(Console, ReadKeySplitsExtendedKeys) {
    test::TestMachine m;
    Console c(m.platform());
    m.Extended(72);
    m.Key('a', 30);
    EXPECT_EQ(ReadKey(c), 0);
    EXPECT_EQ(ReadKey(c), 72);
    EXPECT_EQ(ReadKey(c), 'a');
    EXPECT_EQ(c.PendingScanCode, 0);
}

}  // namespace
}  // namespace zu
