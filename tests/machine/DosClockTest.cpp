// The clock that DATE and TIME set (functions 2Ah-2Dh), and the BREAK and
// VERIFY switches (33h, 2Eh, 54h).
#include <gtest/gtest.h>

#include <array>

#include "DosGuest.hpp"

namespace zu::test {
namespace {

struct DosDate {
    unsigned year, month, day, weekday;
};

DosDate GetDate(DosGuest& g) {
    Registers r = g.Int21(g.Call(0x2A));
    return {r.cx, r.dh(), r.dl(), r.al()};
}

std::uint8_t SetDate(DosGuest& g, unsigned year, unsigned month, unsigned day) {
    Registers r = g.Call(0x2B);
    r.cx = static_cast<std::uint16_t>(year);
    r.set_dh(static_cast<std::uint8_t>(month));
    r.set_dl(static_cast<std::uint8_t>(day));
    return g.Int21(r).al();
}

std::uint8_t SetTime(DosGuest& g, unsigned hour, unsigned minute, unsigned second, unsigned hundredths) {
    Registers r = g.Call(0x2D);
    r.set_ch(static_cast<std::uint8_t>(hour));
    r.set_cl(static_cast<std::uint8_t>(minute));
    r.set_dh(static_cast<std::uint8_t>(second));
    r.set_dl(static_cast<std::uint8_t>(hundredths));
    return g.Int21(r).al();
}

TEST(DosClock, SetDateMovesTheDayAndKeepsTheTime) {
    DosGuest g;
    ASSERT_EQ(SetTime(g, 10, 30, 0, 0), 0);
    ASSERT_EQ(SetDate(g, 2024, 2, 29), 0);
    DosDate d = GetDate(g);
    EXPECT_EQ(d.year, 2024u);
    EXPECT_EQ(d.month, 2u);
    EXPECT_EQ(d.day, 29u);
    EXPECT_EQ(d.weekday, 4u);  // Thursday
    Registers t = g.Int21(g.Call(0x2C));
    EXPECT_EQ(t.ch(), 10);
    EXPECT_EQ(t.cl(), 30);
}

TEST(DosClock, DatesAndTimesThatDoNotExistAreRefusedAndChangeNothing) {
    DosGuest g;
    ASSERT_EQ(SetDate(g, 1999, 12, 31), 0);
    struct Refused {
        unsigned year, month, day;
    };
    for (Refused r : {Refused{2023, 2, 29}, Refused{1979, 12, 31}, Refused{2100, 1, 1}, Refused{2000, 13, 1},
                      Refused{2000, 4, 31}, Refused{2000, 1, 0}})
        EXPECT_EQ(SetDate(g, r.year, r.month, r.day), 0xFF) << r.year << "-" << r.month << "-" << r.day;
    EXPECT_EQ(GetDate(g).year, 1999u);
    for (auto [h, m, s, c] : {std::array<unsigned, 4>{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}})
        EXPECT_EQ(SetTime(g, h, m, s, c), 0xFF) << h << ":" << m << ":" << s << "." << c;
    EXPECT_EQ(GetDate(g).day, 31u);
}

TEST(DosClock, TheTimeSetRunsOn) {
    DosGuest g;
    ASSERT_EQ(SetTime(g, 23, 59, 59, 99), 0);
    Registers t = g.Int21(g.Call(0x2C));
    bool sameSecond = t.ch() == 23 && t.cl() == 59 && t.dh() == 59;
    bool nextDay = t.ch() == 0 && t.cl() == 0 && t.dh() == 0;
    EXPECT_TRUE(sameSecond || nextDay) << int(t.ch()) << ":" << int(t.cl()) << ":" << int(t.dh());
}

TEST(DosSwitches, BreakAndVerifyAreKeptAndReported) {
    DosGuest g;
    auto breakFlag = [&g] {
        Registers r = g.Call(0x33);
        r.set_al(0);
        return g.Int21(r).dl();
    };
    auto verify = [&g] { return g.Int21(g.Call(0x54)).al(); };
    EXPECT_EQ(breakFlag(), 0);
    EXPECT_EQ(verify(), 0);
    Registers set = g.Call(0x33);
    set.set_al(1);
    set.set_dl(1);
    g.Int21(set);
    Registers on = g.Call(0x2E);
    on.set_al(1);
    g.Int21(on);
    EXPECT_EQ(breakFlag(), 1);
    EXPECT_EQ(verify(), 1);
}

}  // namespace
}  // namespace zu::test
