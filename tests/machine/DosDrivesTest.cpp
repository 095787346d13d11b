#include <gtest/gtest.h>

#include "DosGuest.hpp"
#include "machine/DosFileSystem.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;

std::string CurrentDirectory(DosGuest& g, std::uint8_t drive = 0) {
    Registers r = g.Call(0x47);
    r.set_dl(drive);
    r.si = DosGuest::Buffer;
    r = g.Int21(r);
    if (r.cf()) return "error " + std::to_string(r.ax);
    return g.GetString(DosGuest::Buffer);
}

std::uint8_t CurrentDrive(DosGuest& g) { return g.Int21(g.Call(0x19)).al(); }

TEST(DosDrives, SelectDriveKeepsToDrivesThatExist) {
    DosGuest g;
    EXPECT_EQ(CurrentDrive(g), 2);  // C:
    Registers r = g.Call(0x0E);
    r.set_dl(25);
    EXPECT_EQ(g.Int21(r).al(), 26);
    EXPECT_EQ(CurrentDrive(g), 25);
    r.set_dl(16);  // Q: is not there
    g.Int21(r);
    EXPECT_EQ(CurrentDrive(g), 25);
    EXPECT_EQ(g.ReadFile("COMMAND.COM"), BuiltInInterpreterImage);
    EXPECT_EQ(CurrentDirectory(g, 17), "error 15");
}

TEST(DosDrives, MakeChangeAndRemoveDirectories) {
    DosGuest g;
    fs::create_directory(g.m.root() / "Mixed");
    struct Step {
        std::uint8_t service;
        const char* path;
        const char* expected;
        const char* current;  // 47h afterwards
    } steps[] = {
        {0x39, "SUB", "ok", ""},
        {0x39, "sub", "error 5", ""},
        {0x39, "NODIR\\X", "error 3", ""},
        {0x3B, "sub", "ok", "SUB"},
        {0x39, "Deeper", "ok", "SUB"},
        {0x3B, "DEEPER", "ok", "SUB\\DEEPER"},
        {0x3B, "..\\..\\..", "ok", ""},
        {0x3B, "SUB\\DEEPER\\", "ok", "SUB\\DEEPER"},
        {0x3A, "\\SUB", "error 16", "SUB\\DEEPER"},
        {0x3A, ".", "error 16", "SUB\\DEEPER"},
        {0x3B, "\\MIXED", "ok", "MIXED"},
        {0x3B, "\\NONE", "error 3", "MIXED"},
        {0x3B, "Z:\\", "ok", "MIXED"},
        {0x3A, "\\SUB", "error 5", "MIXED"},
        {0x3A, "\\SUB\\DEEPER", "ok", "MIXED"},
        {0x3A, "\\SUB", "ok", "MIXED"},
        {0x3A, "\\SUB", "error 3", "MIXED"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(Outcome(g.PathCall(s.service, s.path)), s.expected) << std::hex << int{s.service} << ' ' << s.path;
        EXPECT_EQ(CurrentDirectory(g), s.current) << std::hex << int{s.service} << ' ' << s.path;
    }
    EXPECT_TRUE(fs::exists(g.m.root() / "Mixed"));
    EXPECT_FALSE(fs::exists(g.m.root() / "SUB"));
}

TEST(DosDrives, CurrentDirectoryIsKeptToSixtyThreeCharacters) {
    DosGuest g;
    std::string path;
    for (char c = 'A'; c <= 'G'; ++c) {  // seven names of eight: 62 characters with the backslashes
        path += std::string(path.empty() ? "" : "\\") + std::string(8, c);
        ASSERT_EQ(Outcome(g.PathCall(0x39, path)), "ok") << path;
    }
    EXPECT_EQ(Outcome(g.PathCall(0x39, path + "\\H")), "error 3");
    EXPECT_EQ(Outcome(g.PathCall(0x3B, path)), "ok");
    EXPECT_EQ(CurrentDirectory(g), path);
    EXPECT_EQ(Outcome(g.Create("FILE.TXT")), "ok");
}

TEST(DosDrives, EachDriveHasItsOwnCurrentDirectory) {
    TempFolder c, d;
    fs::create_directory(d.path / "Work");
    MachineOptions options;
    options.drives = {{'C', c.path}, {'d', d.path}};
    Machine machine(options);
    platform::Platform p(ProgramContext{machine, TestPsp, TestData, 0x300, TestStack, 0x7FF0});
    auto call = [&](std::uint8_t ah, std::string_view path) {
        Registers r = p.Call(ah);
        machine.Mem().WriteBytes(FarPtr{TestData, 0x1000}.Linear(), std::string(path) + '\0');
        r.dx = 0x1000;
        p.Interrupt(0x21, r);
        return r;
    };
    EXPECT_FALSE(call(0x3B, "D:\\WORK").cf());
    EXPECT_FALSE(call(0x3C, "D:NOTE.TXT").cf());
    EXPECT_TRUE(fs::exists(d.path / "Work" / "NOTE.TXT"));
    EXPECT_FALSE(call(0x3C, "NOTE.TXT").cf());
    EXPECT_TRUE(fs::exists(c.path / "NOTE.TXT"));
    BoundedString<64> dir;
    EXPECT_TRUE(platform::GetCurrentDirectory(p, 4, dir));
    EXPECT_EQ(dir.View(), "WORK");
    EXPECT_TRUE(platform::GetCurrentDirectory(p, 0, dir));
    EXPECT_EQ(dir.View(), "");
}

TEST(DosDrives, DiskFreeGivesPlausibleFigures) {
    DosGuest g;
    Registers r = g.Call(0x36);
    r.set_dl(3);
    r = g.Int21(r);
    EXPECT_EQ(r.ax, 64);
    EXPECT_EQ(r.cx, 512);
    EXPECT_GT(r.dx, 0);
    EXPECT_LE(r.bx, r.dx);
    r = g.Call(0x36);
    r.set_dl(17);
    EXPECT_EQ(g.Int21(r).ax, 0xFFFF);
}

}  // namespace
}  // namespace zu::test
