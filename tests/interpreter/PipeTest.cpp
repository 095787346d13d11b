// Pipes, and the programs on Z: that they mostly feed: MORE, SORT and FIND.
#include <filesystem>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;

struct PipeCase {
    const char* command;
    Lines shown;
};

class PipeForms : public InterpreterTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeForms, OneCommandsOutputIsTheNextOnesInput) {
    Put("FRUIT.TXT", "banana\r\nApple\r\ncherry pie\r\napricot\r\n");
    Run(std::string(GetParam().command) + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + std::string(GetParam().command)), GetParam().shown) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PipeForms,
    ::testing::Values(PipeCase{"type fruit.txt | sort", {"Apple", "apricot", "banana", "cherry pie"}},
                      PipeCase{"type fruit.txt|find \"an\"|sort /r", {"banana"}},
                      PipeCase{"type fruit.txt | find /i \"a\" | sort | find /n \"p\"", {"[1]Apple", "[2]apricot"}},
                      PipeCase{"sort /+2 < fruit.txt | more", {"banana", "cherry pie", "Apple", "apricot"}},
                      PipeCase{"echo \"a|b\" | find \"|\"", {"\"a|b\""}}, PipeCase{"echo one | find /c \"one\"", {"1"}},
                      PipeCase{"echo x | nosuch", {"Bad command or file name"}}, PipeCase{"dir |", {"Syntax error"}},
                      PipeCase{"| more", {"Syntax error"}}));

TEST_F(InterpreterTest, PipeFilesStandInTheRootAndAreRemovedAfterwards) {
    MakeFolder("WORK");
    Run("cd work\rdir /b \\ | find /v \"WORK\"\rcd \\\r");
    Lines listed = RowsAfter("C:\\WORK>dir /b \\ | find /v \"WORK\"");
    ASSERT_EQ(listed.size(), 1u) << tm.Screen();
    EXPECT_EQ(listed[0].size(), 8u) << listed[0];  // the pipe's own file, while it is written
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tm.root()), {}), 1);
}

TEST_F(InterpreterTest, PipeFilesGoToTheTempFolderWhenThereIsOne) {
    MakeFolder("TMP");
    Run("set temp=c:\\tmp\rdir /b \\ | sort\rdir /b c:\\tmp | sort\r");
    EXPECT_EQ(RowsAfter("C:\\>dir /b \\ | sort"), Lines{"TMP"});
    EXPECT_EQ(RowsAfter("C:\\>dir /b c:\\tmp | sort").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(tm.root() / "TMP"));
}

TEST_F(InterpreterTest, APipeOnAReadOnlyDriveCannotMakeItsFile) {
    Run("z:\recho x | sort\rc:\r");
    EXPECT_EQ(RowAfter("Z:\\>echo x | sort"), "Intermediate file error during pipe");
}

TEST_F(InterpreterTest, RedirectionInsideAPipeWinsOverThePipe) {
    Put("IN.TXT", "from the file\r\n");
    Run("echo typed | sort < in.txt > out.txt\r");
    EXPECT_EQ(Contents("OUT.TXT"), "from the file\r\n");
}

// --- the programs on Z: ---

TEST_F(InterpreterTest, TheProgramsStandOnZAndRunFromThePath) {
    Put("WORDS.TXT", "b\r\na\r\n");
    Run("dir z:\\ /b\rz:\\sort.exe < words.txt\rpath ;\rsort < words.txt\r");
    EXPECT_EQ(RowsAfter("C:\\>dir z:\\ /b"),
              (Lines{"COMMAND.COM", "FIND.EXE", "HELP.EXE", "MEM.EXE", "MORE.COM", "SORT.EXE", "TREE.COM"}));
    EXPECT_EQ(RowsAfter("C:\\>z:\\sort.exe < words.txt"), (Lines{"a", "b"}));
    // Even without a path they are found beside COMMAND.COM.
    EXPECT_EQ(RowsAfter("C:\\>sort < words.txt"), (Lines{"a", "b"}));
}

TEST_F(InterpreterTest, ACopyOfAProgramOnZSaysItIsBuiltIn) {
    Run("copy z:\\more.com c:\\\rc:\\more\r");
    EXPECT_EQ(RowAfter("C:\\>c:\\more"), "zu: this program is built into the machine.");
}

// --- MORE ---

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(InterpreterTest, MoreShowsAScreenfulAndWaitsForAKey) {
    Put("LONG.TXT", NumberedLines(30));
    auto result = Run("more < long.txt\r");
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(Row(1), "line 1");
    EXPECT_EQ(Row(24), "line 24");
    EXPECT_EQ(Row(25), "-- More --");
    EXPECT_EQ(Output().find("line 25"), std::string::npos);
}

TEST_F(InterpreterTest, MoreGoesOnAfterTheKey) {
    Put("LONG.TXT", NumberedLines(30));
    Run("more < long.txt\r \recho done\r");
    Lines rest = RowsAfter("-- More --");
    EXPECT_EQ(rest.front(), "line 25");
    EXPECT_EQ(rest.back(), "line 30");
    EXPECT_TRUE(ScreenHas("done"));
}

TEST_F(InterpreterTest, MoreCountsTheRowsALongLineTakes) {
    Put("WIDE.TXT", NumberedLines(22) + std::string(100, 'w') + "\r\nafter\r\n");
    Run("more < wide.txt\r");
    EXPECT_EQ(Row(25), "-- More --");
    EXPECT_EQ(Row(24), std::string(20, 'w'));
}

TEST_F(InterpreterTest, MoreStopsAtCtrlC) {
    Put("LONG.TXT", NumberedLines(30));
    Run("more < long.txt\r\x03");
    EXPECT_TRUE(ScreenHas("-- More --^C"));
    EXPECT_EQ(Output().find("line 25"), std::string::npos);
    EXPECT_EQ(requests.size(), 2u);
}

// --- SORT ---

struct SortCase {
    const char* switches;
    const char* input;
    Lines sorted;
};

class SortForms : public InterpreterTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortForms, SortsTheLines) {
    Put("IN.TXT", GetParam().input);
    std::string command = "sort" + std::string(GetParam().switches) + " < in.txt";
    Run(command + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + command), GetParam().sorted) << GetParam().switches;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SortForms,
    ::testing::Values(SortCase{"", "pear\r\nApple\r\napple\r\nbanana\r\n", {"Apple", "apple", "banana", "pear"}},
                      SortCase{" /r", "b\r\nc\r\na\r\n", {"c", "b", "a"}},
                      SortCase{" /+3", "x c\r\ny a\r\nz b\r\n", {"y a", "z b", "x c"}},
                      SortCase{" /R /+2", "az\r\nby\r\ncx\r\n", {"az", "by", "cx"}},
                      SortCase{"", "\x82t\r\nzed\r\n", {"zed", "\x82t"}},  // é after z
                      SortCase{"", "no line end", {"no line end"}}, SortCase{" /x", "a\r\n", {"Invalid switch - /X"}},
                      SortCase{" /+0", "a\r\n", {"Invalid parameter"}}));

// --- FIND ---

struct FindCase {
    const char* command;
    Lines shown;
};

class FindForms : public InterpreterTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindForms, ShowsTheLinesThatHoldTheText) {
    Put("A.TXT", "one fish\r\ntwo fish\r\nred Fish\r\nblue\r\n");
    Put("B.TXT", "say \"hi\"\r\n");
    Run(std::string(GetParam().command) + "\r");
    EXPECT_EQ(RowsAfter("C:\\>" + std::string(GetParam().command)), GetParam().shown) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(Switches, FindForms,
                         ::testing::Values(FindCase{"find \"fish\" < a.txt", {"one fish", "two fish"}},
                                           FindCase{"find /i \"fish\" < a.txt", {"one fish", "two fish", "red Fish"}},
                                           FindCase{"find /v \"fish\" < a.txt", {"red Fish", "blue"}},
                                           FindCase{"find /n /v \"o\" < a.txt", {"[3]red Fish", "[4]blue"}},
                                           FindCase{"find /c \"fish\" < a.txt", {"2"}},
                                           FindCase{"find \"\"\"hi\"\"\" b.txt",
                                                    {}},  // the header's blank row comes first
                                           FindCase{"find \"fish\" nosuch.txt", {"File not found - NOSUCH.TXT"}},
                                           FindCase{"find fish a.txt", {"FIND: Parameter format not correct"}},
                                           FindCase{"find /q \"fish\" a.txt", {"FIND: Invalid switch"}}));

TEST_F(InterpreterTest, FindNamesEachFileAboveItsLines) {
    Put("A.TXT", "one fish\r\nblue\r\n");
    Put("B.TXT", "two fish\r\n");
    Run("find \"fish\" a.txt b.txt\rfind /c \"fish\" *.txt\r");
    std::string shown = tm.Screen();
    EXPECT_NE(
        shown.find("C:\\>find \"fish\" a.txt b.txt\n\n---------- A.TXT\none fish\n\n---------- B.TXT\ntwo fish\n"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\n\n---------- A.TXT: 1\n\n---------- B.TXT: 1\n"), std::string::npos) << shown;
}

TEST_F(InterpreterTest, FindSetsTheErrorLevel) {
    Put("A.TXT", "one fish\r\n");
    Put("T.BAT",
        "@find \"fish\" a.txt > nul\r\n@if errorlevel 1 echo none\r\n@find \"cat\" a.txt > nul\r\n@if errorlevel 1 "
        "echo none\r\n");
    Run("t\r");
    EXPECT_EQ(RowsAfter("C:\\>t"), Lines{"none"});
}

}  // namespace
}  // namespace zu::test
