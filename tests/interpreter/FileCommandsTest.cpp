/*
 * Types TYPE, COPY, DEL and REN lines at the prompt and checks both what the screen says and which
 * files are left under C:. A test puts its files first, then Run feeds the keys, each \r ending
 * one typed line or one answer, and returns when no key is left. Where requests.back() is read, it
 * is the prompt after the last command; an empty row stands above that prompt, so rowTwoAbove is
 * the last row the command wrote.
 */
#include <chrono>
#include <filesystem>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using FileCommandsTest = InterpreterTest;

TEST_F(FileCommandsTest, TypeWritesTheFileUpToCtrlZ) {
    // The escape ends at the h, which is no hex digit, so the byte is Ctrl-Z (1Ah) and "hidden"
    // follows it in the file.
    Put("README.TXT", "first line\r\nsecond line\r\n\x1Ahidden");
    Run("type readme.txt\r");
    EXPECT_EQ(RowAfter("C:\\>type readme.txt"), "first line");
    EXPECT_EQ(RowAfter("first line"), "second line");
    // The second line's own line end is followed only by the empty row and the prompt, so the
    // Ctrl-Z itself is not written either.
    EXPECT_NE(Output().find("first line\r\nsecond line\r\n\r\nC:\\>"), std::string::npos);
    EXPECT_EQ(Output().find("hidden"), std::string::npos);
}

TEST_F(FileCommandsTest, TypeOfALongFileWritesAllOfIt) {
    std::string text;
    // The text comes to 20890 bytes, far more than the screen holds, so the check reads Output()
    // and not the rows.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\r\n";
    Put("LONG.TXT", text);
    Run("type long.txt\r");
    EXPECT_NE(Output().find(text), std::string::npos);
}

class FileErrors : public InterpreterTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FileErrors, ReportWhatFailed) {
    // Every case starts with both files: "ren one.txt two.txt" fails only because the new name is
    // taken.
    Put("ONE.TXT", "1");
    Put("TWO.TXT", "2");
    Run(std::string(GetParam().typed) + "\r");
    EXPECT_EQ(RowAfter("C:\\>" + std::string(GetParam().typed)), GetParam().message) << GetParam().typed;
}

// ".\ONE.TXT" is the source under another spelling, so comparing the typed names would not be
// enough to refuse it. "copy con q:x.txt" must fail before it reads a line, because no keys follow
// the command.
INSTANTIATE_TEST_SUITE_P(Messages, FileErrors,
                         ::testing::Values(ErrorCase{"type", "Required parameter missing"},
                                           ErrorCase{"type none.txt", "File not found"},
                                           ErrorCase{"del", "Required parameter missing"},
                                           ErrorCase{"del none.txt", "File not found"},
                                           ErrorCase{"erase *.bak", "File not found"},
                                           ErrorCase{"ren one.txt", "Required parameter missing"},
                                           ErrorCase{"ren none.txt x.txt", "Duplicate file name or file not found"},
                                           ErrorCase{"ren one.txt two.txt", "Duplicate file name or file not found"},
                                           ErrorCase{"copy", "Required parameter missing"},
                                           ErrorCase{"copy none.txt x.txt", "File not found"},
                                           ErrorCase{"copy one.txt one.txt", "File cannot be copied onto itself"},
                                           ErrorCase{"copy one.txt .\\ONE.TXT", "File cannot be copied onto itself"},
                                           ErrorCase{"copy one.txt z:\\x.txt", "Access denied"},
                                           ErrorCase{"copy one.txt q:\\", "Invalid drive specification"},
                                           ErrorCase{"copy q:one.txt x.txt", "Invalid drive specification"},
                                           ErrorCase{"copy con q:x.txt", "Invalid drive specification"}));

TEST_F(FileCommandsTest, CopyOneFileToAnother) {
    Put("ONE.TXT", "contents\r\n");
    Run("copy one.txt new.txt\r");
    EXPECT_EQ(Contents("NEW.TXT"), "contents\r\n");
    EXPECT_EQ(RowAfter("C:\\>copy one.txt new.txt"), "        1 file(s) copied");
}

TEST_F(FileCommandsTest, CopyKeepsTheDateOfTheSource) {
    Put("OLD.TXT", "x");
    // A stamp 400 days back cannot be mistaken for the time of the copy.
    auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(HostPath("OLD.TXT"), stamp);
    Run("copy old.txt copy.txt\r");
    auto copied = std::filesystem::last_write_time(HostPath("COPY.TXT"));
    // DOS keeps file times in steps of two seconds, so the copy may differ slightly from the
    // host's finer stamp.
    EXPECT_LT(std::chrono::abs(copied - stamp), std::chrono::seconds(3));
}

TEST_F(FileCommandsTest, CopyOfALargeFileIsExact) {
    std::string bytes;
    // 70000 bytes do not fit a 16-bit count, and the pattern runs through all 256 byte values. At
    // i = 150 it gives 1050 % 256 = 26, a Ctrl-Z, which must not end the copy of a single file.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    Put("BIG.BIN", bytes);
    Run("copy big.bin big2.bin\r");
    std::string copied = Contents("BIG2.BIN");
    EXPECT_EQ(copied.size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a failure does not print both contents.
    EXPECT_TRUE(copied == bytes);
}

TEST_F(FileCommandsTest, CopyWildcardsIntoADirectoryNamesEachFile) {
    Put("ONE.TXT", "1");
    Put("TWO.TXT", "2");
    Put("SKIP.DAT", "3");
    MakeFolder("BACKUP");
    Run("copy *.txt backup\r");
    EXPECT_EQ(Contents("BACKUP/ONE.TXT"), "1");
    EXPECT_EQ(Contents("BACKUP/TWO.TXT"), "2");
    EXPECT_FALSE(Exists("BACKUP/SKIP.DAT"));
    EXPECT_TRUE(ScreenHas("ONE.TXT"));
    EXPECT_TRUE(ScreenHas("TWO.TXT"));
    EXPECT_EQ(requests.back().rowTwoAbove, "        2 file(s) copied");
}

TEST_F(FileCommandsTest, CopyToTheCurrentDirectoryAndByTemplate) {
    MakeFolder("SRC");
    Put("SRC/A.TXT", "a");
    Put("SRC/B.TXT", "b");
    // Without a target the copy goes to the current directory under its own name. With a template
    // each name is built from its source: A.TXT and *.bak give A.BAK.
    Run("copy src\\a.txt\rcopy src\\*.txt *.bak\r");
    EXPECT_EQ(Contents("A.TXT"), "a");
    EXPECT_EQ(Contents("A.BAK"), "a");
    EXPECT_EQ(Contents("B.BAK"), "b");
}

TEST_F(FileCommandsTest, CopyOfSeveralFilesToOneFileJoinsThem) {
    Put("P1.TXT", "first ");
    Put("P2.TXT", "second");
    Run("copy p?.txt all.out\r");
    std::string all = Contents("ALL.OUT");
    // Either file may be found first, so both orders pass. Joining adds a Ctrl-Z at the end, and
    // the count is of files written, not of files read.
    EXPECT_TRUE(all == "first second\x1A" || all == "secondfirst \x1A") << all;
    EXPECT_EQ(requests.back().rowTwoAbove, "        1 file(s) copied");
}

TEST_F(FileCommandsTest, CopyFromNulMakesAnEmptyFile) {
    // E.TXT already has content, so copying from NUL has to empty it; the other two targets are
    // created.
    Put("E.TXT", "old");
    MakeFolder("SUB");
    // NUL stays the device with a colon, and with a folder and an extension.
    for (std::string_view typed : {"copy nul e.txt", "copy nul: f.txt", "copy sub\\nul.txt g.txt"}) {
        Run(std::string(typed) + "\r");
        EXPECT_EQ(RowAfter("C:\\>" + std::string(typed)), "        1 file(s) copied") << typed;
    }
    for (std::string_view name : {"E.TXT", "F.TXT", "G.TXT"}) {
        EXPECT_TRUE(Exists(name)) << name;
        EXPECT_EQ(Contents(name), "") << name;
    }
}

TEST_F(FileCommandsTest, CopyConTakesTypedLinesUntilCtrlZ) {
    // Ctrl-Z ends the input and the \r after it only enters that line, so the file gets neither a
    // Ctrl-Z nor a last line end. The ECHO shows that the keyboard is back with the interpreter.
    Run("copy con typed.txt\rline one\rline two\x1A\recho after\r");
    EXPECT_EQ(Contents("TYPED.TXT"), "line one\r\nline two");
    EXPECT_TRUE(ScreenHas("        1 file(s) copied"));
    EXPECT_EQ(RowAfter("C:\\>echo after"), "after");
}

TEST_F(FileCommandsTest, JoiningIntoOneOfTheSourcesIsRefused) {
    Put("P1.TXT", "first");
    Put("P2.TXT", "second");
    Run("copy p?.txt p2.txt\r");
    EXPECT_EQ(RowAfter("C:\\>copy p?.txt p2.txt"), "File cannot be copied onto itself");
    // Opening the target for writing before the check would have emptied this source.
    EXPECT_EQ(Contents("P2.TXT"), "second");
    EXPECT_EQ(requests.back().rowTwoAbove, "        0 file(s) copied");
}

TEST_F(FileCommandsTest, DelWithWildcardsRemovesOnlyMatchingFiles) {
    Put("A.TXT", "");
    Put("B.TXT", "");
    Put("C.DAT", "");
    Run("del *.txt\r");
    EXPECT_FALSE(Exists("A.TXT"));
    EXPECT_FALSE(Exists("B.TXT"));
    EXPECT_TRUE(Exists("C.DAT"));
    // One request for the command and one for the prompt after it: no other line was asked for, so
    // *.txt brought up no question.
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(FileCommandsTest, DelOfAllFilesAsksFirst) {
    Put("A.TXT", "");
    MakeFolder("KEEP");
    Run("del *.*\rn\r");
    EXPECT_TRUE(Exists("A.TXT"));
    EXPECT_TRUE(ScreenHas("All files in directory will be deleted!"));
    EXPECT_TRUE(ScreenHas("Are you sure (Y/N)?n"));
    // "maybe" is neither yes nor no, so the question has to come again before y is taken.
    Run("del *.*\rmaybe\ry\r");
    EXPECT_FALSE(Exists("A.TXT"));
    EXPECT_TRUE(Exists("KEEP"));
}

TEST_F(FileCommandsTest, DelWithPAsksForEachFileByItsFullName) {
    MakeFolder("SUB");
    Put("SUB/A.TXT", "");
    Put("SUB/B.TXT", "");
    // /p asks for each file and replaces the single question that *.* would otherwise bring.
    Run("del /p sub\\*.*\ry\rn\r");
    EXPECT_FALSE(ScreenHas("All files in directory will be deleted!"));
    std::vector<std::string> asked = RowsAfter("C:\\>del /p sub\\*.*");
    ASSERT_EQ(asked.size(), 2u);
    // Cuts off the echoed answer, the row's last character, leaving the question alone. Which file
    // comes first is left open.
    std::string first = asked[0].substr(0, asked[0].size() - 1);
    EXPECT_TRUE(first == "C:\\SUB\\A.TXT,    Delete (Y/N)?" || first == "C:\\SUB\\B.TXT,    Delete (Y/N)?") << first;
    EXPECT_EQ(asked[0].back(), 'y');
    EXPECT_EQ(asked[1].back(), 'n');
    bool deletedA = !Exists("SUB/A.TXT");
    // Exactly one of the two is gone, and the next check ties it to the question answered with y.
    EXPECT_NE(deletedA, !Exists("SUB/B.TXT"));
    EXPECT_EQ(deletedA, first.find("A.TXT") != std::string::npos);
}

TEST_F(FileCommandsTest, DelOfADirectoryDeletesItsFiles) {
    MakeFolder("JUNK");
    Put("JUNK/X.TXT", "");
    // A directory's name stands for all files in it, so the question comes here too and y answers
    // it.
    Run("del junk\ry\r");
    EXPECT_FALSE(Exists("JUNK/X.TXT"));
    EXPECT_TRUE(Exists("JUNK"));
}

TEST_F(FileCommandsTest, RenameOneFileAndByWildcards) {
    Put("OLD.TXT", "o");
    Put("A.LOG", "a");
    Put("B.LOG", "b");
    // REN and RENAME are the same command, and the template keeps each name: A.LOG becomes A.BAK.
    Run("ren old.txt new.txt\rrename *.log *.bak\r");
    EXPECT_FALSE(Exists("OLD.TXT"));
    EXPECT_EQ(Contents("NEW.TXT"), "o");
    EXPECT_EQ(Contents("A.BAK"), "a");
    EXPECT_EQ(Contents("B.BAK"), "b");
    EXPECT_FALSE(Exists("A.LOG"));
}

TEST_F(FileCommandsTest, RenameInADirectoryKeepsTheFileThere) {
    MakeFolder("SUB");
    Put("SUB/IN.TXT", "i");
    // A new name without a path stays in the source's folder. The second line needs the first to
    // have worked, and is refused because its new name carries a drive and path.
    Run("ren sub\\in.txt out.txt\rren sub\\out.txt c:\\moved.txt\r");
    EXPECT_EQ(Contents("SUB/OUT.TXT"), "i");
    EXPECT_EQ(requests.back().rowTwoAbove, "Invalid parameter");
}

}  // namespace
}  // namespace zu::test
