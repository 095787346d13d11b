#include "machine/DosPath.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "DosGuest.hpp"
#include "machine/DosDrives.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;

std::string Parsed(std::string_view text, std::string_view currentDirectory = "", NameUse use = NameUse::File) {
    DosPathContext context;
    context.currentDrive = 'C';
    context.currentDirectory['C' - 'A'] = currentDirectory;
    DosPath p = ParseDosPath(text, context, use);
    if (p.error != 0) return "error " + std::to_string(p.error);
    return p.Text() + (p.namesDirectory ? " (dir)" : "");
}

TEST(DosPath, ResolvesByDosRules) {
    struct Case {
        const char* text;
        const char* current;
        const char* expected;
    } cases[] = {
        {"a.txt", "", "C:\\A.TXT"},
        {"sub\\a.txt", "DIR", "C:\\DIR\\SUB\\A.TXT"},
        {"\\a.txt", "DIR", "C:\\A.TXT"},
        {"c:a.txt", "DIR", "C:\\DIR\\A.TXT"},
        {"D:a.txt", "DIR", "D:\\A.TXT"},
        {"sub/x/./y", "", "C:\\SUB\\X\\Y"},
        {"sub\\", "", "C:\\SUB (dir)"},
        {"..", "DIR\\SUB", "C:\\DIR (dir)"},
        {"C:", "DIR", "C:\\DIR (dir)"},
        {"\\", "DIR", "C:\\ (dir)"},
        {"NAME.", "", "C:\\NAME"},
        {"\x80\x9A.\xE1", "", "C:\\\x80\x9A.\xE1"},
        {"", "", "error 3"},
        {"A.B.C", "", "error 3"},
        {".TXT", "", "error 3"},
        {"...", "", "error 3"},
        {"A B", "", "error 3"},
        {"A\x01"
         "B",
         "", "error 3"},
        {"A<B", "", "error 3"},
        {"*.TXT", "", "error 3"},
        {"1:\\X", "", "error 3"},
        {"\\\\SERVER\\SHARE", "", "error 3"},
        {"A\\\\B", "", "error 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.text, c.current), c.expected) << '"' << c.text << '"';
}

TEST(DosPath, WildcardsOnlyInTheLastNameOfAPattern) {
    EXPECT_EQ(Parsed("sub\\*.*", "", NameUse::Pattern), "C:\\SUB\\*.*");
    EXPECT_EQ(Parsed("A?C.T*", "", NameUse::Pattern), "C:\\A?C.T*");
    EXPECT_EQ(Parsed("*\\X", "", NameUse::Pattern), "error 3");
    EXPECT_EQ(Parsed("*.*", "", NameUse::File), "error 3");
}

TEST(DosPath, HostilePathsStayOnTheirDrive) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"..\\..\\..", "C:\\ (dir)"},
        {"..\\..\\..\\etc\\passwd", "C:\\ETC\\PASSWD"},
        {"/etc/passwd", "C:\\ETC\\PASSWD"},
        {"C:/../../etc", "C:\\ETC"},
        {"C:\\..\\..\\..\\..\\x.txt", "C:\\X.TXT"},
        {"NAME:STREAM", "error 3"},
        {"A.TXT:$DATA", "error 3"},
        {"X:Y:Z", "error 3"},
        {"SUB\\C:\\X", "error 3"},
        {"VERYLONGNAME.TXT", "C:\\DIR\\SUB\\VERYLONGNAME.TXT"},  // the host's long names are kept
        {"A.B.C", "error 3"},
        {"DIR*LONGER.TXT", "error 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.text, "DIR\\SUB"), c.expected) << '"' << c.text << '"';
}

TEST(DosPath, OverlongPathsAndDirectoriesAreRefused) {
    std::string longest(MaxPathText, 'A');
    for (std::size_t i = 8; i < longest.size(); i += 9) longest[i] = '\\';
    EXPECT_EQ(Parsed(longest).substr(0, 5), "error");  // its directories exceed 63 characters
    EXPECT_EQ(Parsed(std::string(MaxPathText + 1, '\\')), "error 3");
    std::string deep = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG";  // 62 characters
    EXPECT_EQ(Parsed(deep + "\\FILE.TXT"), "C:\\" + deep + "\\FILE.TXT");
    EXPECT_EQ(Parsed(deep + "\\HH\\FILE.TXT"), "error 3");
}

// Random bytes never give names that could leave the folder.
TEST(DosPath, ArbitraryBytesGivePlainNamesOnly) {
    std::mt19937 random(1234);
    const std::string alphabet("\\/.:*?aZ\0\xFF ._-", 14);
    DosPathContext context;
    context.currentDirectory['C' - 'A'] = "DIR";
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        DosPath p = ParseDosPath(text, context, n % 2 ? NameUse::Pattern : NameUse::File);
        if (p.error != 0) continue;
        for (const auto& part : p.parts) {
            ASSERT_NE(part, "..") << text;
            ASSERT_NE(part, ".") << text;
            ASSERT_EQ(part.find_first_of(std::string("\\/:\0", 4)), std::string::npos) << text;
            ASSERT_FALSE(part.empty()) << text;
        }
    }
}

// The host folders around a drive: a secret outside it, links out and in.
struct Surroundings {
    DosGuest g;
    TempFolder outside;
    fs::path root = g.m.root();

    Surroundings() {
        std::ofstream(outside.path / "SECRET.TXT") << "secret";
        fs::create_directory(root / "Sub");
        std::ofstream(root / "Sub" / "IN.TXT") << "inside";
        fs::create_directory_symlink(outside.path, root / "LINK");
        fs::create_symlink(outside.path / "SECRET.TXT", root / "FLINK.TXT");
        fs::create_symlink(outside.path / "NONE.TXT", root / "DANGLE.TXT");
        fs::create_directory_symlink(root / "Sub", root / "INLINK");
    }
};

TEST(DosPath, ServicesRefuseWhatLeadsOutOfTheDrive) {
    Surroundings s;
    DosGuest& g = s.g;
    std::string outsideAbsolute = s.outside.path.string() + "/SECRET.TXT";
    struct Case {
        const char* what;
        Registers result;
        const char* expected;
    } cases[] = {
        {"folder link out", g.Open("LINK\\SECRET.TXT"), "error 3"},
        {"file link out", g.Open("FLINK.TXT"), "error 5"},
        {"create through a file link", g.Create("FLINK.TXT"), "error 5"},
        {"create through a dangling link", g.Create("DANGLE.TXT"), "error 5"},
        {"create in a folder link", g.Create("LINK\\NEW.TXT"), "error 3"},
        {"delete through a link", g.PathCall(0x41, "FLINK.TXT"), "error 5"},
        {"change into a link", g.PathCall(0x3B, "LINK"), "error 5"},
        {"make a folder in a link", g.PathCall(0x39, "LINK\\D"), "error 3"},
        {"parent of the root", g.Open("..\\..\\..\\..\\SUB\\IN.TXT"), "ok"},
        {"host root", g.Open("/etc/passwd"), "error 3"},
        {"up and out", g.Create("C:/../../etc/x"), "error 3"},
        {"absolute host path", g.Open(outsideAbsolute), "error 3"},
        {"colon inside", g.Create("NAME:STREAM"), "error 3"},
        {"unknown drive", g.Create("Q:\\X.TXT"), "error 3"},
        {"two dots", g.Create("A.B.TXT"), "error 3"},
        {"overlong path", g.Create(std::string(200, 'A')), "error 3"},
        {"link that stays inside", g.Open("INLINK\\IN.TXT"), "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.result), c.expected) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(s.outside.path), fs::directory_iterator{}), 1);
    EXPECT_EQ(g.ReadFile("C:\\INLINK\\IN.TXT"), "inside");
    std::ifstream secret(s.outside.path / "SECRET.TXT");
    std::string content;
    secret >> content;
    EXPECT_EQ(content, "secret");
}

// Long host names of links and names full of separators get aliases; none
// leads out of the drive, and none names anything but its own entry.
TEST(DosPath, AliasesStayOnTheirDrive) {
    Surroundings s;
    DosGuest& g = s.g;
    fs::create_directory_symlink(s.outside.path, s.root / "link to outside");
    fs::create_symlink(s.outside.path / "SECRET.TXT", s.root / "secret link.txt");
    std::ofstream(s.root / "Sub" / "..\\..\\evil.txt") << "evil";
    struct Case {
        const char* what;
        Registers result;
        const char* expected;
    } cases[] = {
        {"folder link out", g.Open("LINKTO~1\\SECRET.TXT"), "error 3"},
        {"change into it", g.PathCall(0x3B, "LINKTO~1"), "error 5"},
        {"file link out", g.Open("SECRET~1.TXT"), "error 5"},
        {"delete through it", g.PathCall(0x41, "SECRET~1.TXT"), "error 5"},
        {"create through it", g.Create("SECRET~1.TXT"), "error 5"},
        {"rename through it", g.Rename("SECRET~1.TXT", "MINE.TXT"), "error 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.result), c.expected) << c.what;
    EXPECT_EQ(g.ReadFile("SUB\\__EVIL~1.TXT"), "evil");
    EXPECT_EQ(std::distance(fs::directory_iterator(s.outside.path), fs::directory_iterator{}), 1);
    EXPECT_TRUE(fs::exists(s.root / "secret link.txt"));
}

TEST(DosPath, ArbitraryTextResolvesInsideTheDrive) {
    Surroundings s;
    fs::path root = fs::canonical(s.root);
    std::mt19937 random(99);
    fs::create_directory_symlink(s.outside.path, s.root / "link to outside");
    std::ofstream(s.root / "Sub" / "..\\up.txt") << "up";
    const char* pieces[] = {
        "LINK", "FLINK.TXT", "SUB", "INLINK", "IN.TXT",   "DANGLE.TXT",      "NEW",       "..",        ".",
        "\\",   "/",         "C:",  ":",      "LINKTO~1", "link to outside", "_UP~1.TXT", "..\\up.txt"};
    DosPathContext context;
    context.currentDirectory['C' - 'A'] = "Sub";
    int resolved = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (unsigned i = random() % 6; i > 0; --i) text += pieces[random() % std::size(pieces)];
        HostLocation at = ResolveOnHost(text, context, root);
        if (at.error != 0) continue;
        ++resolved;
        fs::path existing = at.exists ? at.host : at.host.parent_path();
        ASSERT_TRUE(StaysInside(root, existing)) << text << " -> " << at.host;
    }
    EXPECT_GT(resolved, 300);
}

}  // namespace
}  // namespace zu::test
