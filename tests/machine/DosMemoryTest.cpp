#include "machine/DosMemory.hpp"

#include <gtest/gtest.h>

#include "DosGuest.hpp"
#include "machine/DosLayout.hpp"

namespace zu::test {
namespace {

using namespace machine;

class DosMemoryBlocks : public ::testing::Test {
protected:
    DosGuest g;

    Registers Allocate(std::uint16_t paragraphs) {
        Registers r = g.Call(0x48);
        r.bx = paragraphs;
        return g.Int21(r);
    }
    Registers Free(std::uint16_t segment) {
        Registers r = g.Call(0x49);
        r.es = segment;
        return g.Int21(r);
    }
    Registers Resize(std::uint16_t segment, std::uint16_t paragraphs) {
        Registers r = g.Call(0x4A);
        r.es = segment;
        r.bx = paragraphs;
        return g.Int21(r);
    }
    std::uint16_t Largest() { return Allocate(0xFFFF).bx; }
};

TEST_F(DosMemoryBlocks, AllocateFreeAndAllocateAgainFirstFit) {
    std::uint16_t all = Largest();
    EXPECT_EQ(all, ArenaEnd - ArenaStart - 1);
    Registers a = Allocate(0x100), b = Allocate(0x20);
    ASSERT_FALSE(a.cf());
    ASSERT_FALSE(b.cf());
    EXPECT_GT(a.ax, ArenaStart);
    EXPECT_GE(b.ax, a.ax + 0x100);
    EXPECT_FALSE(Free(a.ax).cf());
    EXPECT_EQ(Allocate(0x80).ax, a.ax);
    EXPECT_EQ(Outcome(Free(a.ax + 1)), "error 9");
    EXPECT_FALSE(Free(a.ax).cf());
    EXPECT_FALSE(Free(b.ax).cf());
    EXPECT_EQ(Largest(), all);
}

TEST_F(DosMemoryBlocks, TooLargeARequestTellsTheLargestBlock) {
    Registers r = Allocate(0xFFFF);
    EXPECT_EQ(Outcome(r), "error 8");
    std::uint16_t largest = r.bx;
    Registers all = Allocate(largest);
    ASSERT_FALSE(all.cf());
    EXPECT_LT(all.ax + largest, ArenaEnd + 1);  // never into the test guests' segments
    r = Allocate(1);
    EXPECT_EQ(Outcome(r), "error 8");
    EXPECT_EQ(r.bx, 0);
}

TEST_F(DosMemoryBlocks, ResizeShrinksAndGrowsIntoFreeSpace) {
    std::uint16_t all = Largest();
    std::uint16_t a = Allocate(0x100).ax;
    std::uint16_t b = Allocate(0x100).ax;
    EXPECT_FALSE(Resize(a, 0x10).cf());
    EXPECT_FALSE(Resize(a, 0x100).cf());  // back into what it gave up
    Registers r = Resize(a, 0x101);
    EXPECT_EQ(Outcome(r), "error 8");
    EXPECT_EQ(r.bx, 0x100);
    EXPECT_FALSE(Free(b).cf());
    EXPECT_FALSE(Resize(a, 0x300).cf());
    r = Resize(a, 0xFFFF);
    EXPECT_EQ(Outcome(r), "error 8");
    EXPECT_EQ(r.bx, all);
    EXPECT_FALSE(Free(a).cf());
    EXPECT_EQ(Largest(), all);
}

TEST_F(DosMemoryBlocks, ABrokenChainIsReported) {
    std::uint16_t a = Allocate(0x10).ax;
    g.memory().Write8(FarPtr{static_cast<std::uint16_t>(a - 1), 0}, 'X');
    EXPECT_EQ(Outcome(Allocate(0x10)), "error 7");
    EXPECT_EQ(Outcome(Free(a)), "error 7");
}

TEST(DosMemoryArena, OwnersFreeTheirBlocksTogether) {
    Memory memory;
    DosMemory arena(memory, 0x100, 0x200);
    std::uint16_t a = arena.Allocate(0x10, 0x500).segment;
    std::uint16_t b = arena.Allocate(0x10, 0x600).segment;
    std::uint16_t c = arena.Allocate(0x10, 0x500).segment;
    arena.FreeOwnedBy(0x500);
    EXPECT_EQ(arena.SizeOf(b), 0x10);
    EXPECT_EQ(arena.LargestFree(), 0xDD);  // c merged with the free rest behind it
    EXPECT_EQ(arena.Allocate(0x10, 1).segment, a);
    EXPECT_EQ(arena.Allocate(0x10, 1).segment, c);
    EXPECT_EQ(memory.Read8(FarPtr{static_cast<std::uint16_t>(b - 1), 0}), 'M');
}

}  // namespace
}  // namespace zu::test
