// DIR /B /L /O /A /S.
#include <chrono>
#include <filesystem>
#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;

class DirSwitchesTest : public InterpreterTest {
protected:
    // Names, sizes, extensions and dates each put the three files in a different order or
    // tie-break, so a sort by the wrong key shows. By size it is DATA 3, LETTER 5, NOTES 10; by
    // extension DATA has none, then DOC, then TXT.
    DirSwitchesTest() {
        Put("LETTER.TXT", "12345");
        Put("NOTES.DOC", "1234567890");
        Put("DATA", "abc");
        MakeFolder("SUB");
        Put("SUB/INNER.TXT", "x");
        MakeFolder("SUB/DEEP");
        Put("SUB/DEEP/LAST.TXT", "yy");
        // Oldest first: NOTES, DATA, LETTER.
        auto now = std::filesystem::file_time_type::clock::now();
        // The times are set after the files are written, as writing would renew them. Steps of a
        // day stay distinct in DOS's two-second file times.
        std::filesystem::last_write_time(HostPath("NOTES.DOC"), now - std::chrono::hours(72));
        std::filesystem::last_write_time(HostPath("DATA"), now - std::chrono::hours(48));
        std::filesystem::last_write_time(HostPath("LETTER.TXT"), now - std::chrono::hours(24));
    }
};

// The switches follow "dir /b" directly, so a non-empty string starts with its own space; it may
// also hold a path. Empty names mean that nothing is listed.
struct BareCase {
    const char* switches;
    Lines names;
};

// Names the case by its switches, so test names stay the same from run to run.
inline void PrintTo(const BareCase& c, std::ostream* os) { *os << '"' << c.switches << '"'; }

class BareForms : public DirSwitchesTest, public ::testing::WithParamInterface<BareCase> {};

TEST_P(BareForms, ListNamesInOrder) {
    std::string command = "dir /b" + std::string(GetParam().switches);
    Run(command + "\r");
    // RowsAfter stops at the empty row before the next prompt, so the comparison covers the whole
    // bare listing and an extra name fails it.
    EXPECT_EQ(RowsAfter("C:\\>" + command), GetParam().names) << GetParam().switches;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BareForms,
    ::testing::Values(BareCase{"", {"DATA", "LETTER.TXT", "NOTES.DOC", "SUB"}},
                      BareCase{" /l", {"data", "letter.txt", "notes.doc", "sub"}},
                      BareCase{" /o", {"SUB", "DATA", "LETTER.TXT", "NOTES.DOC"}},
                      BareCase{" /o:-n", {"SUB", "NOTES.DOC", "LETTER.TXT", "DATA"}},
                      BareCase{" /oe", {"DATA", "SUB", "NOTES.DOC", "LETTER.TXT"}},
                      BareCase{" /o:s", {"SUB", "DATA", "LETTER.TXT", "NOTES.DOC"}},
                      BareCase{" /o-s", {"NOTES.DOC", "LETTER.TXT", "DATA", "SUB"}},
                      BareCase{" /o:-gd", {"NOTES.DOC", "DATA", "LETTER.TXT", "SUB"}}, BareCase{" /a:d", {"SUB"}},
                      BareCase{" /a:d sub", {"DEEP"}},  // "." and ".." are no names to list
                      BareCase{" /a:-d", {"DATA", "LETTER.TXT", "NOTES.DOC"}},
                      BareCase{" *.txt /s", {"C:\\LETTER.TXT", "C:\\SUB\\INNER.TXT", "C:\\SUB\\DEEP\\LAST.TXT"}},
                      BareCase{" /s /a:-d /l sub", {"c:\\sub\\inner.txt", "c:\\sub\\deep\\last.txt"}},
                      BareCase{" sub", {"DEEP", "INNER.TXT"}},
                      // Nothing to list is said, names alone or not.
                      BareCase{" nothing.xyz", {"File not found"}}, BareCase{" nosuch*.x", {"File not found"}},
                      BareCase{" /a:h", {"File not found"}}, BareCase{" /s *.xyz", {"File not found"}}));

TEST_F(DirSwitchesTest, ReadOnlyFilesByAttribute) {
    // Taking away the host's write permission is what makes DATA read-only to DIR.
    std::filesystem::permissions(HostPath("DATA"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Run("dir /b /a:r\rdir /b /a-r-d\r");
    EXPECT_EQ(RowsAfter("C:\\>dir /b /a:r"), Lines{"DATA"});
    // Each minus excludes one attribute: -r drops DATA and -d drops SUB. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(RowsAfter("C:\\>dir /b /a-r-d"), (Lines{"LETTER.TXT", "NOTES.DOC"}));
}

TEST_F(DirSwitchesTest, UndoneSwitchesAndUnknownLetters) {
    Run("dir /b /-b *.txt\rdir /o:x\rdir /a:q\rdir /-o\r");
    // The later /-b cancels /b, so an empty row and the full heading follow instead of bare names.
    EXPECT_EQ(RowAfter("C:\\>dir /b /-b *.txt"), "");
    EXPECT_TRUE(ScreenHas(" Directory of C:\\"));
    for (const char* command : {"C:\\>dir /o:x", "C:\\>dir /a:q", "C:\\>dir /-o"})
        EXPECT_EQ(RowAfter(command), "Invalid parameter") << command;
}

TEST_F(DirSwitchesTest, SubdirectoriesListEachFolderThenTheTotal) {
    Run("dir *.txt /s\r");
    // Starts at the volume line, leaving out the first prompt.
    std::string listing = Output().substr(Output().find(" Volume"));
    auto at = [&](std::string_view text) { return listing.find(text); };
    ASSERT_NE(at(" Directory of C:\\\r\n\r\nLETTER   TXT         5 "), std::string::npos) << listing;
    EXPECT_NE(at("\r\n        1 file(s)          5 bytes\r\n\r\n Directory of C:\\SUB\r\n\r\nINNER    TXT         1 "),
              std::string::npos);
    EXPECT_NE(at("\r\n\r\n Directory of C:\\SUB\\DEEP\r\n\r\nLAST     TXT         2 "), std::string::npos);
    // The last folder's own count comes before the grand total: 1 + 1 + 1 files and 5 + 1 + 2 = 8
    // bytes.
    EXPECT_NE(at("\r\n        1 file(s)          2 bytes\r\n\r\nTotal files listed:\r\n        3 file(s)          8 "
                 "bytes\r\n"),
              std::string::npos)
        << listing;
    EXPECT_TRUE(std::regex_search(requests.back().rowTwoAbove, std::regex(R"(^ +\d+ bytes free$)")))
        << requests.back().rowTwoAbove;
}

TEST_F(DirSwitchesTest, SubdirectoriesWithNothingToListSkipTheirHeading) {
    // Only the root holds a .doc file, so SUB gets no heading. For *.xyz no folder matches, and
    // the message comes right below the volume line with no directory heading at all.
    Run("dir /s *.doc\rdir /s *.xyz\r");
    EXPECT_EQ(Output().find("Directory of C:\\SUB"), std::string::npos);
    EXPECT_NE(Output().find(" Directory of C:\\\r\n\r\nNOTES    DOC        10 "), std::string::npos);
    EXPECT_NE(Output().find("\r\n Volume in drive C has no label\r\nFile not found\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zu::test
