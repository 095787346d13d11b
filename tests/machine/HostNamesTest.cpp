// Host names as DOS sees them: aliases, case twins, 8.3 cuts, code page 437.
#include <gtest/gtest.h>

#include <fstream>

#include "DosGuest.hpp"
#include "machine/HostNames.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;

TEST(HostNames, AliasesAsDos7MadeThem) {
    struct Case {
        const char* host;
        unsigned number;
        const char* alias;
    } cases[] = {
        {"CMakeLists.txt", 1, "CMAKEL~1.TXT"},
        {"long directory", 1, "LONGDI~1"},
        {"archive.tar.gz", 2, "ARCHIV~2.GZ"},  // the last extension
        {"a.b.c", 1, "AB~1.C"},
        {".profile", 1, "PROFIL~1"},  // a leading dot starts no extension
        {"notes.markdown", 1, "NOTES~1.MAR"},
        {"verylongname", 12, "VERYL~12"},
        {"verylongname", 123, "VERY~123"},
        {"a+b[1];x=y.txt", 1, "A_B_1_~1.TXT"},
        {"r\xC3\xA9sum\xC3\xA9 final.doc", 1, "R\x90SUM\x90~1.DOC"},  // é to É
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", 1, "__~1.TXT"},              // no such characters in code page 437
        {"bad\xFF"
         "byte",
         1, "BAD_BY~1"},
        {"...", 1, "_~1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortAlias(c.host, c.number), c.alias) << c.host;
}

TEST(HostNames, CodePage437AndTheCut) {
    EXPECT_EQ(HostNameToCp437("caf\xC3\xA9"), std::optional<std::string>("caf\x82"));
    EXPECT_EQ(HostNameToCp437("\xE2\x96\x91"), std::optional<std::string>("\xB0"));
    EXPECT_EQ(HostNameToCp437("\xE6\x97\xA5"), std::nullopt);
    EXPECT_EQ(HostNameToCp437("\xC3"), std::nullopt);      // cut short
    EXPECT_EQ(HostNameToCp437("\xC0\xAE"), std::nullopt);  // an overlong '.'
    EXPECT_EQ(Cp437ToHostName("CAF\x90"), "CAF\xC3\x89");
    EXPECT_EQ(UpperCp437("caf\x82 \x81\x87\x85"), "CAF\x90 \x9A\x80\x85");  // à has no capital in the code page
    EXPECT_TRUE(SameCp437Name("caf\x82.txt", "CAF\x90.TXT"));
    struct Case {
        const char* name;
        const char* cut;
    } cuts[] = {{"toolongname.text", "toolongn.tex"}, {"abcdefghij", "abcdefgh"}, {"a.b", "a.b"}, {"short", "short"}};
    for (const auto& c : cuts) EXPECT_EQ(CutToShortName(c.name), c.cut) << c.name;
}

class HostNamesOnDrive : public ::testing::Test {
protected:
    DosGuest g;
    fs::path root = g.m.root();

    void Host(const fs::path& name, const std::string& content) {
        std::ofstream(root / name, std::ios::binary) << content;
    }

    std::string Find(std::string_view pattern, std::uint8_t attributes = 0) { return g.FindNames(pattern, attributes); }
};

TEST_F(HostNamesOnDrive, EveryHostEntryIsListedAndReachedByItsDosName) {
    Host("CMakeLists.txt", "cmake");
    Host("dup.txt", "lower");
    Host("DUP.TXT", "upper");
    Host("two words.txt", "words");
    Host("caf\xC3\xA9.txt", "accent");
    fs::create_directory(root / "long directory");
    Host("long directory/inner file.text", "inner");
    EXPECT_EQ(Find("*.*", dos_attribute::Directory),
              "CAF\x90.TXT CMAKEL~1.TXT DUP.TXT DUP~1.TXT LONGDI~1 TWOWOR~1.TXT");
    struct Case {
        const char* path;
        const char* content;
    } cases[] = {
        {"cmakel~1.txt", "cmake"}, {"CMakeLists.txt", "cmake"},  // the host's spelling still opens
        {"DUP.TXT", "upper"},      {"dup.txt", "upper"},         // a DOS name, in any case, is the twin that has it
        {"DUP~1.TXT", "lower"},    {"TWOWOR~1.TXT", "words"},
        {"caf\x82.txt", "accent"}, {"LONGDI~1\\INNERF~1.TEX", "inner"},
    };
    for (const auto& c : cases) EXPECT_EQ(g.ReadFile(c.path), c.content) << c.path;
}

TEST_F(HostNamesOnDrive, DeletingOneTwinLeavesTheOther) {
    Host("dup.txt", "lower");
    Host("DUP.TXT", "upper");
    EXPECT_EQ(Outcome(g.PathCall(0x41, "DUP~1.TXT")), "ok");
    EXPECT_FALSE(fs::exists(root / "dup.txt"));
    EXPECT_EQ(HostContent(root / "DUP.TXT"), "upper");
    EXPECT_EQ(Find("*.*"), "DUP.TXT");
}

TEST_F(HostNamesOnDrive, HostFilesNamedAsADeviceAreReachedUnderAnAlias) {
    Host("nul.txt", "null");
    Host("con", "console");
    Host("prn", "printer");
    Host("COM1.TXT", "serial");
    EXPECT_EQ(Find("*.*"), "COM1~1.TXT CON~1 NUL~1.TXT PRN~1");
    EXPECT_EQ(g.ReadFile("PRN~1"), "printer");
    EXPECT_EQ(g.ReadFile("CON~1"), "console");
    EXPECT_EQ(Outcome(g.PathCall(0x41, "NUL~1.TXT")), "ok");
    EXPECT_FALSE(fs::exists(root / "nul.txt"));
}

// A folder's names follow from what it holds, not from what came first, so
// that a name means the same file in every session.
TEST_F(HostNamesOnDrive, TheSameNamesWhateverCameFirst) {
    Host("CMakeLists.txt", "cmake");
    Host("fruit.txt", "lower");
    EXPECT_EQ(Find("*.*"), "CMAKEL~1.TXT FRUIT.TXT");
    Host("CMakeLast.txt", "last");  // sorts first, and so takes the first number
    Host("FRUIT.TXT", "upper");     // its own name in capitals goes before a twin's
    EXPECT_EQ(Find("*.*"), "CMAKEL~1.TXT CMAKEL~2.TXT FRUIT.TXT FRUIT~1.TXT");
    EXPECT_EQ(g.ReadFile("CMAKEL~1.TXT"), "last");
    EXPECT_EQ(g.ReadFile("CMAKEL~2.TXT"), "cmake");
    EXPECT_EQ(g.ReadFile("FRUIT.TXT"), "upper");
    EXPECT_EQ(g.ReadFile("FRUIT~1.TXT"), "lower");
}

// Of case twins without an upper-case one, the first in byte order has the name.
TEST_F(HostNamesOnDrive, TwinsInOtherCasesTakeTurnsByByteOrder) {
    Host("fruit.txt", "small");
    Host("Fruit.txt", "capital");
    EXPECT_EQ(Find("*.*"), "FRUIT.TXT FRUIT~1.TXT");
    EXPECT_EQ(g.ReadFile("FRUIT.TXT"), "capital");
    EXPECT_EQ(g.ReadFile("FRUIT~1.TXT"), "small");
}

TEST_F(HostNamesOnDrive, RenameAndCopyThroughAliases) {
    Host("Release Notes.txt", "notes");
    EXPECT_EQ(Outcome(g.Rename("RELEAS~1.TXT", "NOTES.TXT")), "ok");
    EXPECT_EQ(HostContent(root / "NOTES.TXT"), "notes");
    Host("another long name.txt", "copied");
    g.WriteFile("COPY.TXT", g.ReadFile("ANOTHE~1.TXT"));
    EXPECT_EQ(HostContent(root / "COPY.TXT"), "copied");
}

TEST_F(HostNamesOnDrive, NamesDosMakesAreCutTo83AndSpelledInUtf8) {
    g.WriteFile("toolongname.text", "z");
    EXPECT_EQ(HostContent(root / "toolongn.tex"), "z");
    EXPECT_EQ(Find("*.*"), "TOOLONGN.TEX");
    EXPECT_EQ(g.ReadFile("toolongname.text"), "z");  // cut the same way when opened
    EXPECT_EQ(Outcome(g.PathCall(0x39, "CAF\x90")), "ok");
    EXPECT_TRUE(fs::is_directory(root / "CAF\xC3\x89"));
    EXPECT_EQ(Outcome(g.PathCall(0x3B, "caf\x82")), "ok");  // é is É's small letter
    Registers r = g.Call(0x47);
    r.set_dl(0);
    r.si = DosGuest::Buffer;
    g.Int21(r);
    EXPECT_EQ(g.GetString(DosGuest::Buffer), "CAF\x90");
    // A search finds what DOS made in either case of an accented letter, as DEL looks for it.
    g.WriteFile("d\x82.txt", "e");
    EXPECT_EQ(Find("D\x82.TXT"), "D\x90.TXT");
    EXPECT_EQ(Find("d\x90*.*"), "D\x90.TXT");
}

TEST_F(HostNamesOnDrive, CurrentDirectoryWithALongNameGoesByItsAlias) {
    fs::create_directory(root / "long directory");
    Host("long directory/IN.TXT", "in");
    EXPECT_EQ(Outcome(g.PathCall(0x3B, "LONGDI~1")), "ok");
    Registers r = g.Call(0x47);
    r.set_dl(0);
    r.si = DosGuest::Buffer;
    g.Int21(r);
    EXPECT_EQ(g.GetString(DosGuest::Buffer), "LONGDI~1");
    EXPECT_EQ(g.ReadFile("IN.TXT"), "in");
    EXPECT_EQ(Outcome(g.PathCall(0x3A, "\\LONGDI~1")), "error 16");  // the current directory stays
}

}  // namespace
}  // namespace zu::test
