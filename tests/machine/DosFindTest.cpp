#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "DosGuest.hpp"
#include "machine/DosEntry.hpp"
#include "machine/DosFileSystem.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;

class DosFind : public ::testing::Test {
protected:
    DosGuest g;

    void SetUp() override {
        for (const char* name : {"README.TXT", "autoexec.bat", "Config.Sys", "ABC.TXT", "AC.TXT", "MAKEFILE", "A",
                                 "long_file_name.txt", ".hidden"})
            std::ofstream(g.m.root() / name) << name;
        fs::create_directory(g.m.root() / "Sub");
        std::ofstream(g.m.root() / "Sub" / "In.txt") << "in";
        SetDta(DosGuest::Dta);
    }

    void SetDta(std::uint16_t offset) { g.SetDta(offset); }
    // The names found, in order, or the error of the first call.
    std::string Find(std::string_view pattern, std::uint8_t attributes = 0) { return g.FindNames(pattern, attributes); }
};

TEST_F(DosFind, MatchesWildcardsAsDosDoes) {
    struct Case {
        const char* pattern;
        std::uint8_t attributes;
        const char* expected;
    } cases[] = {
        {"*.*", 0, "A ABC.TXT AC.TXT AUTOEXEC.BAT CONFIG.SYS HIDDEN~1 LONG_F~1.TXT MAKEFILE README.TXT"},
        {"*.*", dos_attribute::Directory,
         "A ABC.TXT AC.TXT AUTOEXEC.BAT CONFIG.SYS HIDDEN~1 LONG_F~1.TXT MAKEFILE README.TXT SUB"},
        {"*", 0, "A HIDDEN~1 MAKEFILE"},
        {"*.", 0, "A HIDDEN~1 MAKEFILE"},
        {"*.BAT", 0, "AUTOEXEC.BAT"},
        {"A?C.TXT", 0, "ABC.TXT"},
        {"A??.TXT", 0, "ABC.TXT AC.TXT"},  // "?" also matches the padding
        {"?.*", 0, "A"},
        {"*.T*", 0, "ABC.TXT AC.TXT LONG_F~1.TXT README.TXT"},
        {"A*.*", 0, "A ABC.TXT AC.TXT AUTOEXEC.BAT"},
        {"readme.txt", 0, "README.TXT"},
        {"SUB", 0, "error 18"},
        {"SUB", dos_attribute::Directory, "SUB"},
        {"sub\\*.*", 0, "IN.TXT"},
        {"sub\\*.*", dos_attribute::Directory, ". .. IN.TXT"},
        {"NONE.*", 0, "error 18"},
        {"NODIR\\*.*", 0, "error 3"},
        {"*.*", dos_attribute::VolumeLabel, "error 18"},
        {"Z:\\*.*", 0, "COMMAND.COM"},
        {"Z:*.COM", 0, "COMMAND.COM"},
        {"Z:\\*.EXE", 0, "error 18"},
        {"A:\\*.*", 0, "error 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.pattern, c.attributes), c.expected) << c.pattern << " attributes " << int{c.attributes};
}

TEST_F(DosFind, HiddenFilesOnlyWhenAskedFor) {
    EXPECT_FALSE(g.PathCall(0x43, "AC.TXT", 1, dos_attribute::Hidden).cf());
    EXPECT_EQ(Find("A*.TXT"), "ABC.TXT");
    EXPECT_EQ(Find("A*.TXT", dos_attribute::Hidden), "ABC.TXT AC.TXT");
}

TEST_F(DosFind, TransferAreaLayout) {
    fs::path file = g.m.root() / "ABC.TXT";
    std::ofstream(file, std::ios::trunc) << "0123456789";
    std::tm when{};
    when.tm_year = 1995 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 18;
    when.tm_min = 30;
    when.tm_sec = 42;
    when.tm_isdst = -1;
    utimbuf times{std::mktime(&when), std::mktime(&when)};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
    ::chmod(file.c_str(), 0444);
    g.memory().WriteBytes(g.At(DosGuest::Dta).Linear(), std::string(43, '\xEE'));
    ASSERT_FALSE(g.PathCall(0x4E, "abc.*").cf());
    EXPECT_EQ(g.memory().Read8(g.At(DosGuest::Dta + 0x15)), dos_attribute::Archive | dos_attribute::ReadOnly);
    EXPECT_EQ(g.memory().Read16(g.At(DosGuest::Dta + 0x16)), (18 << 11) | (30 << 5) | 21);
    EXPECT_EQ(g.memory().Read16(g.At(DosGuest::Dta + 0x18)), ((1995 - 1980) << 9) | (12 << 5) | 24);
    EXPECT_EQ(g.memory().Read16(g.At(DosGuest::Dta + 0x1A)), 10);
    EXPECT_EQ(g.memory().Read16(g.At(DosGuest::Dta + 0x1C)), 0);
    EXPECT_EQ(g.Get(DosGuest::Dta + 0x1E, 13), std::string("ABC.TXT\0\0\0\0\0\0", 13));
    Registers r = g.Int21(g.Call(0x2F));
    EXPECT_EQ(r.es, TestData);
    EXPECT_EQ(r.bx, DosGuest::Dta);
}

TEST_F(DosFind, SearchesInTwoTransferAreasGoOnSeparately) {
    constexpr std::uint16_t other = DosGuest::Dta + 0x80;
    ASSERT_FALSE(g.PathCall(0x4E, "*.TXT").cf());
    SetDta(other);
    ASSERT_FALSE(g.PathCall(0x4E, "*.*", 0, dos_attribute::Directory).cf());
    EXPECT_EQ(g.GetString(other + 0x1E), "A");
    SetDta(DosGuest::Dta);
    EXPECT_FALSE(g.Int21(g.Call(0x4F)).cf());
    EXPECT_EQ(g.GetString(DosGuest::Dta + 0x1E), "AC.TXT");
    SetDta(other);
    EXPECT_FALSE(g.Int21(g.Call(0x4F)).cf());
    EXPECT_EQ(g.GetString(other + 0x1E), "ABC.TXT");
}

TEST(DosFcbNames, ExpandStarsAndPad) {
    struct Case {
        const char* name;
        const char* fcb;
    } cases[] = {
        {"A.B", "A       B  "},    {"readme.txt", "README  TXT"}, {"*.*", "???????????"}, {"*", "????????   "},
        {"AB*.T*", "AB??????T??"}, {"A*B.C", "A???????C  "},      {"..", "..         "},
    };
    for (const auto& c : cases) {
        FcbName f = ToFcbName(c.name);
        EXPECT_EQ(std::string(f.begin(), f.end()), c.fcb) << c.name;
    }
}

}  // namespace
}  // namespace zu::test
