#include <gtest/gtest.h>

#include <fstream>

#include "DosGuest.hpp"
#include "machine/DosFileSystem.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;

TEST(DosFiles, CreateWriteReadSeekAndTruncate) {
    DosGuest g;
    Registers r = g.Create("NOTES.TXT");
    ASSERT_FALSE(r.cf());
    std::uint16_t h = r.ax;
    EXPECT_GE(h, 3);
    EXPECT_EQ(g.Write(h, "hello, world").ax, 12);
    r = g.Seek(h, 0, 7);
    EXPECT_EQ(r.ax, 7);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(g.Read(h, 100), "world");
    r = g.Seek(h, 2, -5);  // from the end
    EXPECT_EQ(r.ax, 7);
    EXPECT_EQ(g.Write(h, "").ax, 0);  // writing nothing cuts the file here
    g.Close(h);
    EXPECT_EQ(HostContent(g.m.root() / "NOTES.TXT"), "hello, ");
    // Creating again truncates.
    g.WriteFile("notes.txt", "x");
    EXPECT_EQ(HostContent(g.m.root() / "NOTES.TXT"), "x");
    EXPECT_FALSE(fs::exists(g.m.root() / "notes.txt"));
}

TEST(DosFiles, OpenFindsHostNamesWithoutRegardToCaseAndCreatesAsGiven) {
    DosGuest g;
    fs::create_directory(g.m.root() / "Sub");
    std::ofstream(g.m.root() / "Sub" / "ReadMe.txt") << "text";
    EXPECT_EQ(g.ReadFile("c:\\SUB\\readme.TXT"), "text");
    EXPECT_EQ(g.ReadFile("C:/sub/README.TXT"), "text");
    EXPECT_EQ(g.ReadFile("\\Sub\\.\\..\\SUB\\README.TXT"), "text");
    g.WriteFile("sub\\New.Txt", "n");
    EXPECT_TRUE(fs::exists(g.m.root() / "Sub" / "New.Txt"));
}

TEST(DosFiles, AccessModesAndErrors) {
    DosGuest g;
    g.WriteFile("A.TXT", "abc");
    struct Case {
        const char* what;
        Registers result;
        const char* expected;
    };
    std::uint16_t reader = g.Open("A.TXT", 0).ax;
    std::uint16_t writer = g.Open("A.TXT", 1).ax;
    Case cases[] = {
        {"missing file", g.Open("NONE.TXT"), "error 2"},
        {"missing folder", g.Open("NODIR\\A.TXT"), "error 3"},
        {"bad access code", g.Open("A.TXT", 3), "error 12"},
        {"a folder", g.Open("\\"), "error 3"},
        {"write on a read handle", g.Write(reader, "x"), "error 5"},
        {"closed handle", g.Close(19), "error 6"},
        {"create in a missing folder", g.Create("NODIR\\B.TXT"), "error 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.result), c.expected) << c.what;
    EXPECT_EQ(g.Read(writer, 3), "error 5");
    g.Close(reader);
    g.Close(writer);
}

TEST(DosFiles, HandlesRunOutAtTwentyAndCloseAgain) {
    DosGuest g;
    g.WriteFile("A.TXT", "abc");
    std::vector<std::uint16_t> open;
    for (;;) {
        Registers r = g.Open("A.TXT");
        if (r.cf()) {
            EXPECT_EQ(r.ax, dos_error::TooManyOpenFiles);
            break;
        }
        open.push_back(r.ax);
    }
    EXPECT_EQ(open.size(), MaxHandles - 3);
    for (auto h : open) EXPECT_FALSE(g.Close(h).cf());
    EXPECT_FALSE(g.Open("A.TXT").cf());
}

TEST(DosFiles, DuplicateSharesThePositionAndForceDuplicateRedirectsOutput) {
    DosGuest g;
    std::uint16_t file = g.Create("OUT.TXT").ax;
    Registers r = g.Call(0x45);
    r.bx = StandardOutput;
    std::uint16_t saved = g.Int21(r).ax;
    r = g.Call(0x46);
    r.bx = file;
    r.cx = StandardOutput;
    ASSERT_FALSE(g.Int21(r).cf());
    g.Write(StandardOutput, "into the file");
    r = g.Call(0x46);
    r.bx = saved;
    r.cx = StandardOutput;
    ASSERT_FALSE(g.Int21(r).cf());
    g.Close(saved);
    g.Write(StandardOutput, "on screen");
    g.Write(file, "!");  // the same file position as handle 1 had
    g.Close(file);
    EXPECT_EQ(HostContent(g.m.root() / "OUT.TXT"), "into the file!");
    EXPECT_EQ(g.m.Row(1), "on screen");
}

TEST(DosFiles, ReadingTheConsoleGivesOneLineWithCrLf) {
    DosGuest g;
    g.m.Type("dir\r");
    EXPECT_EQ(g.Read(StandardInput, 2), "di");
    EXPECT_EQ(g.Read(StandardInput, 100), "r\r\n");
    EXPECT_EQ(g.m.Row(1), "dir");
    EXPECT_EQ(g.m.CursorRow(), 2);
}

TEST(DosFiles, RenameMovesWithinADriveOnly) {
    DosGuest g;
    fs::create_directory(g.m.root() / "D");
    g.WriteFile("A.TXT", "abc");
    g.WriteFile("C.TXT", "c");
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a.txt", "D\\B.TXT", "ok"},      {"D\\B.TXT", "Z:\\B.TXT", "error 17"},       {"D\\B.TXT", "C.TXT", "error 5"},
        {"NONE.TXT", "X.TXT", "error 2"}, {"Z:\\COMMAND.COM", "Z:\\X.COM", "error 5"}, {"D", "E", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(g.Rename(c.from, c.to)), c.expected) << c.from << " -> " << c.to;
    EXPECT_EQ(HostContent(g.m.root() / "E" / "B.TXT"), "abc");
}

TEST(DosFiles, CommitAnswersForEveryOpenHandle) {
    DosGuest g;
    auto commit = [&g](std::uint16_t handle) {
        Registers r = g.Call(0x68);
        r.bx = handle;
        return Outcome(g.Int21(r));
    };
    std::uint16_t h = g.Create("NEW.TXT").ax;
    g.Write(h, "kept");
    EXPECT_EQ(commit(h), "ok");
    EXPECT_EQ(HostContent(g.m.root() / "NEW.TXT"), "kept");  // the handle stays open and usable
    EXPECT_EQ(g.Write(h, "!").ax, 1);
    EXPECT_EQ(commit(StandardOutput), "ok");
    g.Close(h);
    EXPECT_EQ(commit(h), "error 6");
}

// DOS sees a host link to a file as that file: a file renamed onto its name
// replaces what the link names, and the link stays.
TEST(DosFiles, RenameOntoALinkedNameReplacesItsTarget) {
    DosGuest g;
    fs::create_directory(g.m.root() / "D");
    g.WriteFile("D\\REAL.ZU", "old");
    g.WriteFile("NEW.ZU", "new");
    g.WriteFile("OTHER.ZU", "other");
    fs::create_symlink("D/REAL.ZU", g.m.root() / "LINK.ZU");
    fs::create_symlink("LINK.ZU", g.m.root() / "TWICE.ZU");
    fs::create_symlink("D", g.m.root() / "FOLDER");
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"TWICE.ZU", "LINK.ZU", "error 5"},  // a link moved onto its own target would loop
        {"OTHER.ZU", "FOLDER", "error 5"},
        {"D\\REAL.ZU", "LINK.ZU", "error 5"},  // the same file
        {"NEW.ZU", "LINK.ZU", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(g.Rename(c.from, c.to)), c.expected) << c.from << " -> " << c.to;
    EXPECT_TRUE(fs::is_symlink(g.m.root() / "LINK.ZU"));
    EXPECT_EQ(HostContent(g.m.root() / "D" / "REAL.ZU"), "new");
    EXPECT_EQ(g.ReadFile("TWICE.ZU"), "new");
    EXPECT_FALSE(fs::exists(g.m.root() / "NEW.ZU"));
    EXPECT_EQ(Outcome(g.Rename("OTHER.ZU", "NEW.ZU")), "ok");
    EXPECT_EQ(Outcome(g.Rename("NEW.ZU", "OTHER.ZU~")), "ok");  // a plain file still moves alone
    EXPECT_EQ(Outcome(g.Rename("OTHER.ZU~", "D\\REAL.ZU")), "error 5");
}

TEST(DosFiles, DeleteAndReadOnlyAttribute) {
    DosGuest g;
    g.WriteFile("A.TXT", "abc");
    Registers r = g.PathCall(0x43, "A.TXT", 0);
    EXPECT_EQ(r.cx, dos_attribute::Archive);
    EXPECT_FALSE(g.PathCall(0x43, "A.TXT", 1, dos_attribute::ReadOnly | dos_attribute::Hidden).cf());
    EXPECT_EQ(g.PathCall(0x43, "A.TXT", 0).cx, dos_attribute::ReadOnly | dos_attribute::Hidden);
    EXPECT_EQ(Outcome(g.Open("A.TXT", 2)), "error 5");
    EXPECT_EQ(Outcome(g.Create("A.TXT")), "error 5");
    EXPECT_EQ(Outcome(g.PathCall(0x41, "A.TXT")), "error 5");
    EXPECT_EQ(g.ReadFile("A.TXT"), "abc");
    EXPECT_FALSE(g.PathCall(0x43, "A.TXT", 1, 0).cf());
    EXPECT_EQ(Outcome(g.PathCall(0x41, "A.TXT")), "ok");
    EXPECT_FALSE(fs::exists(g.m.root() / "A.TXT"));
    EXPECT_EQ(Outcome(g.PathCall(0x41, "A.TXT")), "error 2");
    EXPECT_EQ(Outcome(g.PathCall(0x43, "A.TXT", 1, dos_attribute::Directory)), "error 2");
}

TEST(DosFiles, FileDateAndTimeRoundTrip) {
    DosGuest g;
    std::uint16_t h = g.Create("T.TXT").ax;
    Registers r = g.Call(0x57);
    r.set_al(1);
    r.bx = h;
    r.cx = (13 << 11) | (45 << 5) | 10;          // 13:45:20
    r.dx = ((2001 - 1980) << 9) | (9 << 5) | 8;  // 8 September 2001
    EXPECT_FALSE(g.Int21(r).cf());
    g.Close(h);
    h = g.Open("T.TXT").ax;
    r = g.Call(0x57);
    r.set_al(0);
    r.bx = h;
    r = g.Int21(r);
    EXPECT_EQ(r.cx, (13 << 11) | (45 << 5) | 10);
    EXPECT_EQ(r.dx, ((2001 - 1980) << 9) | (9 << 5) | 8);
}

TEST(DosFiles, DevicesConAndNul) {
    DosGuest g;
    std::uint16_t nul = g.Open("NUL", 1).ax;
    EXPECT_EQ(g.Write(nul, "gone").ax, 4);
    EXPECT_EQ(g.Read(g.Create("nul.txt").ax, 10), "");
    std::uint16_t con = g.Open("CON", 2).ax;
    g.Write(con, "shown");
    EXPECT_EQ(g.m.Row(1), "shown");
    EXPECT_TRUE(fs::is_empty(g.m.root()));
}

// Printers and serial lines are devices in every directory, with nothing
// attached: a write fails with the fault on the screen, and no host file
// comes of it.
TEST(DosFiles, PrintersAndSerialLinesHaveNothingAttached) {
    DosGuest g;
    fs::create_directory(g.m.root() / "SUB");
    const char* names[] = {"PRN", "prn.txt", "LPT1", "lpt3:", "AUX", "AUX.DAT", "COM1", "com4", "SUB\\LPT2"};
    for (const char* name : names) {
        Registers created = g.Create(name);
        ASSERT_FALSE(created.cf()) << name;
        EXPECT_EQ(Outcome(g.Write(created.ax, "hi")), "error 83") << name;
        EXPECT_EQ(Outcome(g.Write(created.ax, "")), "ok") << name;
        EXPECT_EQ(g.Read(created.ax, 10), "") << name;
        g.Close(created.ax);
        EXPECT_EQ(Outcome(g.Open(name, 1)), "ok") << name;
    }
    EXPECT_TRUE(g.m.Screen().find("Write fault error writing device PRN") != std::string::npos) << g.m.Screen();
    EXPECT_TRUE(g.m.Screen().find("Write fault error writing device COM4") != std::string::npos);
    EXPECT_TRUE(g.m.Screen().find("Write fault error writing device LPT2") != std::string::npos);
    EXPECT_EQ(Outcome(g.PathCall(0x41, "PRN")), "error 5");
    EXPECT_EQ(Outcome(g.Create("NOSUCH\\PRN")), "error 3");  // the directory must be there
    EXPECT_TRUE(fs::is_empty(g.m.root() / "SUB"));
    EXPECT_EQ(std::distance(fs::directory_iterator(g.m.root()), fs::directory_iterator()), 1);
}

TEST(DosFiles, DeviceInformationTellsTheConsoleFromFiles) {
    DosGuest g;
    auto information = [&](std::uint16_t handle) {
        Registers r = g.Call(0x44);
        r.set_al(0);
        r.bx = handle;
        return g.Int21(r);
    };
    EXPECT_EQ(information(StandardOutput).dx & 0x83, 0x83);
    EXPECT_EQ(information(g.Open("NUL").ax).dx & 0x84, 0x84);
    EXPECT_EQ(information(g.Create("F.TXT").ax).dx, 2);  // a file on C:
    EXPECT_EQ(Outcome(information(19)), "error 6");
}

TEST(DosFiles, DriveZHoldsAReadOnlyCommandCom) {
    DosGuest g;
    EXPECT_EQ(g.ReadFile("Z:\\COMMAND.COM"), BuiltInInterpreterImage);
    EXPECT_EQ(g.ReadFile("z:command.com"), BuiltInInterpreterImage);
    EXPECT_EQ(Outcome(g.Open("Z:\\COMMAND.COM", 2)), "error 5");
    EXPECT_EQ(Outcome(g.Create("Z:\\NEW.TXT")), "error 5");
    EXPECT_EQ(Outcome(g.PathCall(0x41, "Z:\\COMMAND.COM")), "error 5");
    EXPECT_EQ(Outcome(g.PathCall(0x39, "Z:\\DIR")), "error 5");
    EXPECT_EQ(Outcome(g.Open("Z:\\OTHER.COM")), "error 2");
    EXPECT_EQ(Outcome(g.Open("Z:\\DIR\\COMMAND.COM")), "error 3");
    EXPECT_EQ(g.PathCall(0x43, "Z:\\COMMAND.COM").cx, dos_attribute::ReadOnly | dos_attribute::Archive);
    EXPECT_EQ(g.PathCall(0x43, "Z:\\").cx, dos_attribute::Directory);
    EXPECT_EQ(g.PathCall(0x43, "C:\\").cx, dos_attribute::Directory);
}

TEST(DosFiles, TrueNameSpellsExistingPartsAsTheHostDoes) {
    DosGuest g;
    fs::create_directories(g.m.root() / "Work");
    std::ofstream(g.m.root() / "Work" / "MixedCase.Txt") << "x";
    struct Case {
        const char* path;
        const char* full;
    };
    const Case cases[] = {
        {"work\\mixedcase.txt", "C:\\Work\\MixedCase.Txt"},
        {"C:\\WORK\\NEW.TXT", "C:\\Work\\NEW.TXT"},
        {"\\", "C:\\"},
    };
    for (const auto& c : cases) {
        Registers r = g.Call(0x60);
        r.si = g.Put(DosGuest::PathA, c.path).offset;
        r.di = DosGuest::Buffer;
        r = g.Int21(r);
        ASSERT_FALSE(r.cf()) << c.path;
        EXPECT_EQ(g.GetString(DosGuest::Buffer), c.full) << c.path;
    }
    Registers r = g.Call(0x60);
    r.si = g.Put(DosGuest::PathA, "C:\\NOPE\\X.TXT").offset;
    r.di = DosGuest::Buffer;
    EXPECT_TRUE(g.Int21(r).cf());
}

}  // namespace
}  // namespace zu::test
