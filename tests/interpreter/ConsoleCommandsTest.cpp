#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using ConsoleCommandsTest = InterpreterTest;

TEST_F(ConsoleCommandsTest, UnknownCommandLeavesTheMessageTwoRowsAboveTheNextRequest) {
    Run("frobnicate now\r");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rowTwoAbove, "Bad command or file name");
    EXPECT_EQ(requests[1].prompt, "C:\\>");
    EXPECT_EQ(Row(requests[1].row - 1), "");
    // The message goes to the console, not to standard output.
    EXPECT_EQ(Output(), "\r\nC:\\>\r\n\r\nC:\\>");
}

// The failure shows on the screen, where the user and zu see it, whatever
// the line's output was sent to.
TEST_F(ConsoleCommandsTest, BadCommandIsShownEvenWhenTheOutputIsRedirected) {
    Run("ecoh hi > o.txt\recho x | nosuch\r");
    EXPECT_EQ(requests[1].rowTwoAbove, "Bad command or file name");
    EXPECT_EQ(requests[2].rowTwoAbove, "Bad command or file name");
    EXPECT_EQ(Contents("O.TXT"), "");
}

// A line of blanks counts as empty. No blank row is added here, so each prompt stands directly
// below the last.
TEST_F(ConsoleCommandsTest, EmptyAndBlankLinesGoStraightToTheNextPrompt) {
    Run("\r   \r");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].row, requests[0].row + 1);
    EXPECT_EQ(requests[2].row, requests[1].row + 1);
    EXPECT_EQ(Output(), "\r\nC:\\>\r\nC:\\>\r\nC:\\>");
}

TEST_F(ConsoleCommandsTest, OtherCommandsLeaveABlankRowBeforeThePrompt) {
    Run("rem nothing\r");
    ASSERT_EQ(requests.size(), 2u);
    // Even a command without output puts a blank row before the prompt, hence 2 where an empty
    // line gives 1.
    EXPECT_EQ(requests[1].row, requests[0].row + 2);
}

TEST_F(ConsoleCommandsTest, ClsClearsTheScreenAndThePromptStandsOnTheFirstRow) {
    Run("echo one\recho two\rcls\r");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].row, 1);
    // The prompt fills four columns, so input begins in the fifth.
    EXPECT_EQ(requests[3].column, 5);
    EXPECT_EQ(requests[3].prompt, "C:\\>");
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(Row(r), "") << r;
}

struct EchoCase {
    std::string_view typed;
    std::string_view shown;  // the row after the command line
};

class EchoForms : public InterpreterTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(EchoForms, WritesItsText) {
    Run(std::string(GetParam().typed) + "\r");
    EXPECT_EQ(RowAfter("C:\\>" + std::string(GetParam().typed)), GetParam().shown) << GetParam().typed;
}

// Exactly one character after the command word is dropped, be it blank, dot or slash; a second
// blank belongs to the text. The bare word reports the setting, whereas "echo." writes an empty
// row.
INSTANTIATE_TEST_SUITE_P(Forms, EchoForms,
                         ::testing::Values(EchoCase{"echo Hello, world", "Hello, world"},
                                           EchoCase{"ECHO  two spaces", " two spaces"}, EchoCase{"echo", "ECHO is on"},
                                           EchoCase{"echo.", ""}, EchoCase{"echo.dot", "dot"},
                                           EchoCase{"echo/slash", "slash"}, EchoCase{"@echo at", "at"}));

TEST_F(ConsoleCommandsTest, EchoOffHidesThePromptUntilEchoOn) {
    Run("echo off\recho\recho on\recho\r");
    ASSERT_EQ(requests.size(), 5u);
    // With echo off the request for a line is still made, only with nothing in front of it.
    EXPECT_EQ(requests[1].prompt, "");
    EXPECT_TRUE(ScreenHas("ECHO is off"));
    EXPECT_EQ(requests[4].prompt, "C:\\>");
    EXPECT_TRUE(ScreenHas("ECHO is on"));
}

TEST_F(ConsoleCommandsTest, PauseWaitsForAKeyReadWithoutPolling) {
    // The x is the key PAUSE takes; it must not turn up at the following prompt.
    Run("pause\rx");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RowAfter("C:\\>pause"), "Press any key to continue . . .");
    EXPECT_EQ(requests[1].rowTwoAbove, "Press any key to continue . . .");
    EXPECT_EQ(keyPolls, 0u);
}

// With no key left the run stops inside PAUSE, so ended is false and the second prompt is never
// reached.
TEST_F(ConsoleCommandsTest, PauseWithoutAKeyEndsTheRun) {
    auto result = Run("pause\r");
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ConsoleCommandsTest, VerVolDateAndTimeShowOnlyAndReturnToThePrompt) {
    // DATE and TIME ask for a new value; Enter keeps the clock as it is.
    Run("ver\rvol\rdate\r\rtime\r\r");
    // Four commands, the two empty answers to DATE and TIME, and the final prompt make seven
    // requests.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(RowAfter("C:\\>ver"), "");
    EXPECT_TRUE(ScreenHas("zu DOS Version 5.00"));
    EXPECT_TRUE(ScreenHas(" Volume in drive C has no label"));
    std::string date = RowAfter("C:\\>date");
    std::string time = RowAfter("C:\\>time");
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(Current date is (Sun|Mon|Tue|Wed|Thu|Fri|Sat) \d\d-\d\d-\d{4})")))
        << date;
    // The hour is on a 12-hour clock, padded with a blank instead of a zero, and a or p follows
    // the hundredths.
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(Current time is [ 1]\d:\d\d:\d\d\.\d\d[ap])"))) << time;
    EXPECT_EQ(keyPolls, 0u);
}

TEST_F(ConsoleCommandsTest, ReadsTheLineOnlyAfterTheRequestReturns) {
    // Served in DOS's place, as a resident line editor does: the buffer is filled, no key is read.
    int served = 0;
    serveRequest = [&](Registers& r) {
        // Only the first request is served. Returning false passes the next one on to DOS, where
        // no keys are waiting and the run ends.
        if (served++ > 0) return false;
        machine::Memory& memory = tm.machine().Mem();
        FarPtr buffer{r.ds, r.dx};
        std::string_view line = "ECHO SERVED";
        // Byte 1 of the buffer takes the length without the carriage return, the text starts at
        // byte 2, and 13 closes it. Byte 0 is the caller's capacity and is left alone.
        memory.Write8(buffer.Plus(1), static_cast<std::uint8_t>(line.size()));
        memory.WriteBytes(buffer.Plus(2).Linear(), line);
        memory.Write8(buffer.Plus(static_cast<std::uint16_t>(2 + line.size())), 13);
        return true;
    };
    Run("");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rowTwoAbove, "SERVED");
}

// The commands cover listing, file output, settings and an unknown name; five typed lines and the
// last prompt make six requests.
TEST_F(ConsoleCommandsTest, NoKeyPollsDuringOrdinaryCommands) {
    Put("A.TXT", "text\r\n");
    Run("dir\rtype a.txt\rset\rcd\rfoo\r");
    EXPECT_EQ(requests.size(), 6u);
    EXPECT_EQ(keyPolls, 0u);
}

}  // namespace
}  // namespace zu::test
