#include <algorithm>
#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

class DirCommandTest : public InterpreterTest {
protected:
    DirCommandTest() {
        Put("LETTER.TXT", "12345");
        Put("NOTES.TXT", "1234567890");
        Put("DATA", "abc");
        MakeFolder("SUB");
    }

    // Only the start is compared, because a listing line ends in a date and time that vary. The
    // topmost match wins.
    std::string LineOf(std::string_view start) const {
        for (const auto& row : Rows())
            if (row.rfind(start, 0) == 0) return row;
        return "<none>";
    }
};

TEST_F(DirCommandTest, ListsVolumeDirectoryEntriesAndTotals) {
    Run("dir\r");
    // The typed "dir" is absent after the prompt, since the echo of line input is not among the
    // writes that Output() keeps.
    const std::string header = "\r\nC:\\>\r\n\r\n Volume in drive C has no label\r\n Directory of C:\\\r\n\r\n";
    EXPECT_EQ(Output().substr(0, header.size()), header);
    EXPECT_EQ(RowAfter(" Volume in drive C has no label"), " Directory of C:\\");
    EXPECT_EQ(RowAfter(" Directory of C:\\"), "");
    const std::string stamp = R"( \d\d-\d\d-\d\d  [ 1]\d:\d\d[ap])";
    // Name, extension and size take 22 columns and the stamp 17, so an entry is 39 characters
    // wide.
    EXPECT_TRUE(std::regex_match(LineOf("LETTER"), std::regex("LETTER   TXT         5" + stamp))) << LineOf("LETTER");
    EXPECT_TRUE(std::regex_match(LineOf("NOTES"), std::regex("NOTES    TXT        10" + stamp))) << LineOf("NOTES");
    EXPECT_TRUE(std::regex_match(LineOf("DATA"), std::regex("DATA                 3" + stamp))) << LineOf("DATA");
    EXPECT_TRUE(std::regex_match(LineOf("SUB"), std::regex("SUB          <DIR>    " + stamp))) << LineOf("SUB");
    // SUB counts as a file but adds no bytes: 5 + 10 + 3 = 18.
    EXPECT_EQ(LineOf("        4"), "        4 file(s)         18 bytes");
    EXPECT_TRUE(std::regex_match(requests.back().rowTwoAbove, std::regex(R"( {6,}\d+ bytes free)")))
        << requests.back().rowTwoAbove;
    // " bytes free" is five characters longer than " bytes", so this difference means both numbers
    // end in the same column.
    EXPECT_EQ(requests.back().rowTwoAbove.size(), LineOf("        4").size() + 5);
}

TEST_F(DirCommandTest, WildcardsSubdirectoriesAndMissingFiles) {
    Put("SUB/INNER.TXT", "x");
    Run("dir *.txt\rdir sub\rdir nothing.xyz\r");
    EXPECT_EQ(LineOf("        2 file(s)"), "        2 file(s)         15 bytes");
    EXPECT_TRUE(ScreenHas(" Directory of C:\\SUB"));
    EXPECT_EQ(LineOf("INNER").substr(0, 22), "INNER    TXT         1");
    EXPECT_EQ(RowAfter(" Directory of C:\\SUB"), "");
    EXPECT_EQ(requests.back().rowTwoAbove, "File not found");
}

TEST_F(DirCommandTest, ANameWithoutExtensionStandsForAllItsExtensions) {
    Put("LETTER.BAK", "1");
    Run("dir letter\rdir l*\r");
    // LETTER.TXT and LETTER.BAK give 5 + 1 = 6 bytes.
    EXPECT_NE(Output().find("        2 file(s)          6 bytes\r\n"), std::string::npos);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(Output().find("NOTES"), std::string::npos);
}

TEST_F(DirCommandTest, WideListingPutsNamesInColumns) {
    Run("dir/w\r");
    std::string row = LineOf("[SUB]");
    for (std::string_view name : {"LETTER.TXT", "NOTES.TXT", "DATA"}) {
        bool shown = row.find(name) != std::string::npos;
        for (const auto& r : Rows()) shown = shown || r.find(name) != std::string::npos;
        EXPECT_TRUE(shown) << name;
    }
    EXPECT_TRUE(std::regex_search(tm.Screen(), std::regex(R"(        4 file\(s\)         18 bytes)")));
}

TEST_F(DirCommandTest, WideListingHasFiveColumnsOfSixteen) {
    for (int i = 1; i <= 7; ++i) Put("F" + std::to_string(i) + ".X", "");
    Run("dir /w *.x\r");
    // Five columns of 16 fill the 80-column row; the comparison has no trailing blanks after F5.X.
    EXPECT_EQ(LineOf("F"), "F1.X            F2.X            F3.X            F4.X            F5.X");
    EXPECT_EQ(RowAfter(LineOf("F")), "F6.X            F7.X");
}

TEST_F(DirCommandTest, PagesWaitForAKeyAfterAScreenful) {
    for (int i = 10; i < 40; ++i) Put("FILE" + std::to_string(i) + ".DAT", "");
    // The space after Enter is the key that answers the pause. There is just one, so a second
    // pause would end the run before the next prompt.
    Run("dir /p\r ");
    EXPECT_EQ(keyPolls, 0u);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(std::regex_search(Output(), std::regex("Press any key to continue . . .\r\n")));
    // The 30 new files and the 4 entries from the constructor.
    EXPECT_NE(Output().find("34 file(s)"), std::string::npos);
}

TEST_F(DirCommandTest, PagesEndTheRunWhenNoKeyComes) {
    for (int i = 10; i < 40; ++i) Put("FILE" + std::to_string(i) + ".DAT", "");
    Run("dir /p\r");
    // Only the prompt that took the command was reached; the run stops at the pause, before the
    // totals are written.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(Output().find("file(s)"), std::string::npos);
}

TEST_F(DirCommandTest, UnknownSwitchIsNamed) {
    Run("dir /z\rdir /-q\r");
    EXPECT_EQ(RowAfter("C:\\>dir /z"), "Invalid switch - /Z");
    EXPECT_EQ(RowAfter("C:\\>dir /-q"), "Invalid switch - /-Q");
}

// After each pause DIR says which directory it goes on with.
TEST_F(DirCommandTest, PagesNameTheDirectoryAgainAfterTheKey) {
    MakeFolder("SUB");
    for (int i = 10; i < 40; ++i) Put("SUB/FILE" + std::to_string(i) + ".DAT", "");
    Run("dir sub /p\r ");
    EXPECT_NE(Output().find("Press any key to continue . . .\r\n\r\n(continuing C:\\SUB)\r\n"), std::string::npos)
        << Output();
}

class NarrowScreenTest : public InterpreterTest {
protected:
    NarrowScreenTest() : InterpreterTest(1) {}
};

TEST_F(NarrowScreenTest, DirLinesFitFortyColumns) {
    // A line of 40 characters would wrap and leave an empty row behind it.
    Put("LETTER.TXT", "12345");
    MakeFolder("SUB");
    Run("dir\rdir /w\r");
    ASSERT_EQ(requests.size(), 3u);
    // Requests 1 and 2 are the prompts after each DIR. A wrapped last line would put an empty row
    // two above them.
    for (std::size_t i : {1u, 2u})
        EXPECT_TRUE(std::regex_match(requests[i].rowTwoAbove, std::regex(R"( +\d+ bytes free)")))
            << requests[i].rowTwoAbove;
    auto rows = Rows();
    auto entry =
        std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("LETTER   TXT", 0) == 0; });
    ASSERT_NE(entry, rows.end());
    EXPECT_NE(*(entry + 1), "");
}

}  // namespace
}  // namespace zu::test
