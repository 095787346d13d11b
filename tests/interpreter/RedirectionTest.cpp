#include <algorithm>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using RedirectionTest = InterpreterTest;

TEST_F(RedirectionTest, OutputToAFileThenBackToTheScreen) {
    Run("echo hello>out.txt\recho back\r");
    EXPECT_EQ(Contents("OUT.TXT"), "hello\r\n");
    EXPECT_FALSE(ScreenHas("hello"));
    EXPECT_EQ(RowAfter("C:\\>echo back"), "back");
}

// No printer or serial line is attached; DOS says so and makes no file.
TEST_F(RedirectionTest, OutputToADeviceWithNothingAttached) {
    Run("echo hi > prn\recho hi >> lpt1.txt\rtype readme > aux:\rver > com2\r");
    EXPECT_TRUE(ScreenHas("Write fault error writing device PRN"));
    EXPECT_TRUE(ScreenHas("Write fault error writing device LPT1"));
    EXPECT_TRUE(ScreenHas("Write fault error writing device COM2"));
    EXPECT_FALSE(ScreenHas("hi"));
    EXPECT_TRUE(std::filesystem::is_empty(tm.root()));
}

// A command writes line by line; the device's fault is told once for it.
TEST_F(RedirectionTest, OneWriteFaultForACommandOfManyLines) {
    Put("A.TXT", "a");
    for (std::string_view typed : {"dir > prn", "help > prn", "type a.txt > lpt1"}) {
        Run("cls\r" + std::string(typed) + "\r");
        std::vector<std::string> rows = Rows();
        auto told = std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
            return row.starts_with("Write fault error writing device ");
        });
        EXPECT_EQ(told, 1) << typed << "\n" << tm.Screen();
    }
}

// Nobody sees the question in a file; a key typed next is not taken for it.
TEST_F(RedirectionTest, HelpWaitsForAKeyOnlyOnTheScreen) {
    Run("help > list.txt\recho after\r");
    EXPECT_EQ(Contents("LIST.TXT").find("Press any key"), std::string::npos);
    EXPECT_NE(Contents("LIST.TXT").find("VOL       Shows the label of a disk."), std::string::npos);
    EXPECT_EQ(RowAfter("C:\\>echo after"), "after");
}

TEST_F(RedirectionTest, AppendAddsToTheFileOrCreatesIt) {
    Run("echo one >> log.txt\recho two>>log.txt\rdir > list.txt\r");
    EXPECT_EQ(Contents("LOG.TXT"), "one \r\ntwo\r\n");
    EXPECT_NE(Contents("LIST.TXT").find(" Directory of C:\\\r\n"), std::string::npos);
}

TEST_F(RedirectionTest, ReplacingOutputEmptiesTheFileFirst) {
    Put("OUT.TXT", "a much longer old content\r\n");
    Run("echo new > out.txt\r");
    EXPECT_EQ(Contents("OUT.TXT"), "new \r\n");
}

TEST_F(RedirectionTest, InputFromAFileDuringTheCommand) {
    Put("IN.TXT", "from the file");
    std::string seen;
    onOutput = [&](Registers& written) {
        if (!seen.empty() || tm.machine().Mem().Read8(FarPtr{written.ds, written.dx}) != 'r') return;
        constexpr FarPtr buffer{0xB800, 0x2000};  // video memory beyond the shown page
        Registers r = written;
        r.set_ah(0x3F);
        r.bx = 0;
        r.cx = 13;
        r.ds = buffer.segment;
        r.dx = buffer.offset;
        tm.machine().Interrupt(0x21, r);
        for (std::uint16_t i = 0; !r.cf() && i < r.ax; ++i)
            seen.push_back(static_cast<char>(tm.machine().Mem().Read8(buffer.Plus(i))));
    };
    Run("echo reading < in.txt\r");
    EXPECT_EQ(seen, "from the file");
    EXPECT_EQ(RowAfter("C:\\>echo reading < in.txt"), "reading");
}

TEST_F(RedirectionTest, RedirectionsAreUndoneEveryTime) {
    // Handles left open would run out long before this.
    Put("IN.TXT", "x");
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += "echo " + std::to_string(i) + ">f" + std::to_string(i) + ".txt <in.txt\r";
    Run(keys + "echo done\r");
    EXPECT_EQ(Contents("F29.TXT"), "29 \r\n");
    EXPECT_EQ(RowAfter("C:\\>echo done"), "done");
}

class RedirectionErrors : public InterpreterTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RedirectionErrors, ReportWhatFailed) {
    Run(std::string(GetParam().typed) + "\r");
    EXPECT_EQ(RowAfter("C:\\>" + std::string(GetParam().typed)), GetParam().message) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Messages, RedirectionErrors,
                         ::testing::Values(ErrorCase{"echo x >", "Syntax error"}, ErrorCase{"echo x <", "Syntax error"},
                                           ErrorCase{"echo x < none.txt", "File not found"},
                                           ErrorCase{"echo x > nodir\\out.txt", "Path not found"},
                                           ErrorCase{"echo x > z:\\out.txt", "Access denied"}));

TEST_F(RedirectionTest, FailedRedirectionRunsNothing) {
    Run("echo x > nodir\\out.txt\r");
    EXPECT_FALSE(ScreenHas("x "));
}

}  // namespace
}  // namespace zu::test
