// DOS's console output as CON with ANSI.SYS: tab stops, colours, cursor moves, erasing;
// and its character reads.
#include <vector>

#include <gtest/gtest.h>

#include "DosGuest.hpp"

namespace zu::test {
namespace {

using namespace machine;

struct Shown {
    int row, column;  // from 1
    char character;
    std::uint8_t attribute;
};

Shown At(DosGuest& g, int row, int column) {
    Cell c = g.m.screen().CellAt(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
    return {row, column, static_cast<char>(c.character), c.attribute};
}

// Every character read gives an extended key as two characters, 0 and its
// scan code, and then the key typed after it.
TEST(DosConsole, AnExtendedKeyReadsAsZeroThenItsScanCode) {
    for (std::uint8_t function : {0x01, 0x07, 0x08}) {
        DosGuest g;
        g.m.Extended(0x44);  // F10
        g.m.Type("y");
        std::vector<int> read;
        for (int i = 0; i < 3; ++i) read.push_back(g.Int21(g.Call(function)).al());
        EXPECT_EQ(read, (std::vector<int>{0, 0x44, 'y'})) << "function " << int{function};
    }
}

TEST(DosConsole, SelectGraphicRenditionAsAnsiSys) {
    struct Case {
        const char* output;
        std::uint8_t attribute;  // of the X
    } cases[] = {
        {"\x1B[1;31;44mX", 0x1C},     {"\x1B[1;31;44MX", 0x1C},  // as an upper-cased PROMPT gives it
        {"\x1B[32mX", 0x02},          {"\x1B[33;41mX", 0x46},   {"\x1B[37;40mX", 0x07}, {"\x1B[5mX", 0x87},
        {"\x1B[7mX", 0x70},           {"\x1B[8mX", 0x00},       {"\x1B[4mX", 0x01},     {"\x1B[1;44m\x1B[0mX", 0x07},
        {"\x1B[31;44m\x1B[mX", 0x07}, {"\x1B[36;;1mX", 0x0F},  // an empty parameter is 0: cyan, then reset, then bright
    };
    for (const auto& c : cases) {
        DosGuest g;
        g.Write(1, c.output);
        Shown x = At(g, 1, 1);
        EXPECT_EQ(x.character, 'X') << c.output + 1;
        EXPECT_EQ(x.attribute, c.attribute) << c.output + 1;
    }
}

TEST(DosConsole, CursorMovesSaveRestoreAndErase) {
    struct Case {
        const char* output;
        int row, column;  // where the cursor ends, from 1
    } cases[] = {
        {"\x1B[5;10H", 5, 10},
        {"\x1B[5;10f", 5, 10},
        {"\x1B[H", 1, 1},
        {"\x1B[3;3H\x1B[2A", 1, 3},
        {"\x1B[9B", 10, 1},
        {"\x1B[4C\x1B[2D", 1, 3},
        {"\x1B[99;99H", 25, 80},
        {"\x1B[5;5H\x1B[A\x1B[A\x1B[C", 3, 6},
        {"\x1B[7;7H\x1B[s\x1B[H\x1B[u", 7, 7},
        {"\x1B[7;7H\x1B[2J", 1, 1},
        {"ab\x1B[6n", 1, 3},
    };
    for (const auto& c : cases) {
        DosGuest g;
        g.Write(1, c.output);
        EXPECT_EQ(g.m.CursorRow(), c.row) << c.output + 1;
        EXPECT_EQ(g.m.CursorColumn(), c.column) << c.output + 1;
    }
}

TEST(DosConsole, EraseDisplayAndLine) {
    DosGuest g;
    g.Write(1, "first\r\nsecond line\r\nthird");
    g.Write(1, "\x1B[2;4H\x1B[K");
    EXPECT_EQ(g.m.Row(2), "sec");
    EXPECT_EQ(g.m.Row(1), "first");
    g.Write(1, "\x1B[44m\x1B[2J");
    EXPECT_EQ(g.m.Screen(), std::string(24, '\n'));
    EXPECT_EQ(At(g, 25, 80).attribute, 0x17);  // erased in the colour chosen
}

TEST(DosConsole, TabsStopEveryEightColumns) {
    struct Case {
        const char* output;
        const char* row;
        int column;  // of the cursor, from 1
    } cases[] = {
        {"a\tb", "a       b", 10},
        {"12345678\tx", "12345678        x", 18},
        {"\t", "", 9},
        {"1234567\t", "1234567", 9},
    };
    for (const auto& c : cases) {
        DosGuest g;
        g.Write(1, c.output);
        EXPECT_EQ(g.m.Row(1), c.row) << c.output;
        EXPECT_EQ(g.m.CursorColumn(), c.column) << c.output;
    }
    DosGuest g;
    g.Write(1, std::string(78, '-') + "\tx");  // the stop after the last column is the next row's start
    EXPECT_EQ(g.m.Row(2), "x");
}

}  // namespace
}  // namespace zu::test
