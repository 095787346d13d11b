// What only zu shows of a DOS program: its line input served by zu's editor,
// a resident hook reached by the interpreter's own calls, and the end of a
// program the PC cannot run on.
#include <gtest/gtest.h>

#include <string>

#include "dos/DosPrograms.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

using e2e::RowOf;
using e2e::RunZuHeadless;
using e2e::ZuResult;

class ZuServesProgramsTest : public ::testing::Test {
protected:
    ZuServesProgramsTest() { test::CopyDosPrograms(root.path); }
    std::string Result() const { return test::ReadAll(root.path / "RESULT.TXT"); }
    test::TempFolder root;
};

// CONSOLE reads its line with function 0Ah: zu's editor serves it with the
// history of the interpreter's lines and the macros, and hands the program
// the line as it hands the interpreter one (its first word upper-cased). Up
// recalls in overwrite mode; a macro replaces the line and leaves insert
// mode on.
TEST_F(ZuServesProgramsTest, AProgramsLineInputIsEditedAsTheInterpretersIs) {
    struct Case {
        const char* keys;
        const char* line;
    } cases[] = {
        {"ECHO abc{Enter}CONSOLE{Enter}{Up}{Up}{Left}{Left}x{Home}1{Enter}k", "line 1CHO axc\r\n"},
        {"CONSOLE{Enter}{F7}{Left}x{Home}1{Enter}k", "line 1DIXR\r\n"},
    };
    for (const Case& c : cases) {
        ZuResult r = RunZuHeadless(root.path, std::string(c.keys) + "EXIT{Enter}");
        EXPECT_EQ(r.End(), "-- exited 0") << c.keys;
        std::string result = Result();
        EXPECT_NE(result.find(c.line), std::string::npos) << c.keys << "\n" << result;
        EXPECT_NE(result.find("key 006B"), std::string::npos) << c.keys << "\n" << result;
    }
}

// The interpreter is native code; with a resident program's hook on INT 21h
// its calls run that guest code first, and come back.
TEST_F(ZuServesProgramsTest, AResidentHookOfInt21hSeesTheInterpretersCalls) {
    ZuResult r = RunZuHeadless(root.path, "RESIDENT{Enter}ASKCOUNT{Enter}DIR /B *.TXT{Enter}ASKCOUNT{Enter}EXIT{Enter}");
    EXPECT_EQ(r.End(), "-- exited 0") << r.out;
    std::vector<unsigned> counts;
    for (const auto& row : r.Rows())
        if (row.starts_with("count ")) counts.push_back(std::stoul(row.substr(6), nullptr, 16));
    ASSERT_EQ(counts.size(), 2u) << r.out;
    EXPECT_GT(counts[0], 0u);
    EXPECT_GT(counts[1], counts[0] + 1) << "DIR's calls went past the hook";
}

// Ctrl-C at a DOS key read calls the program's own INT 23h handler (guest
// code, reached from DOS's native code), which lets it go on; the vector is
// DOS's again when the program has ended, so the interpreter's break works.
TEST_F(ZuServesProgramsTest, CtrlCCallsTheProgramsBreakHandler) {
    ZuResult r = RunZuHeadless(root.path, "CTRLC{Enter}a{Ctrl-C}b{Enter}EXIT{Enter}");
    EXPECT_EQ(r.End(), "-- exited 0") << r.out;
    EXPECT_EQ(Result(), "breaks 0001 keys ab\r\n") << r.out;
}

// DOSBox calls no INT 24h for a printer, so this is DOS 5's documented
// behaviour: a write to PRN (nothing attached) calls the program's INT 24h
// handler with AH B9h (a character device, writing, Fail, Retry and Ignore
// allowed) and DI 0Ah (write fault); Fail fails the call with error 53h,
// Ignore lets it succeed, Retry asks again, and Abort ends the program as a
// critical error (4Dh gives AH 02h). At EXEC DOS keeps INT 22h (set to the
// return point of the EXEC), 23h and 24h in the child's PSP and puts them
// back when the child ends, so the child's hooks of 23h and 24h are gone.
TEST_F(ZuServesProgramsTest, AHookedCriticalErrorHandlerIsAskedAndHeeded) {
    ZuResult r = RunZuHeadless(root.path, "CRIT{Enter}EXIT{Enter}");
    EXPECT_EQ(r.End(), "-- exited 0") << r.out;
    EXPECT_EQ(Result(),
              "fail error 0053 calls 0001 B900 000A \r\n"
              "ignore ok calls 0001 B900 000A \r\n"
              "retry error 0053 calls 0002 B900 000A \r\n"
              "exec ok code 0200 \r\n"
              "23h back yes 24h back yes 22h at return yes yes\r\n")
        << r.out;
    EXPECT_EQ(r.out.find("Write fault"), std::string::npos) << "the program's handler answered, not the machine";
}

// What the PC cannot run ends the program with a message and exit code 255.
TEST_F(ZuServesProgramsTest, WhatThePcCannotRunEndsTheProgramWithCode255) {
    struct Case {
        const char* program;
        const char* message;
    } cases[] = {
        {"BADOP", "Program stopped: an instruction this PC lacks at "},  // UD2
        {"GRAPHICS", "Program stopped: graphics mode 13h, which this PC does not show"},
        {"PROTECT", "Program stopped: protected mode, which this PC does not run"},
    };
    for (const Case& c : cases) {
        ZuResult r = RunZuHeadless(root.path, std::string(c.program) + "{Enter}IF ERRORLEVEL 255 ECHO ENDED{Enter}EXIT{Enter}");
        EXPECT_EQ(r.End(), "-- exited 0") << r.out;
        const int before = RowOf(r, "before"), stopped = RowOf(r, "Program stopped: ");
        ASSERT_GT(before, 0) << r.out;
        ASSERT_GT(stopped, before) << r.out;
        EXPECT_TRUE(r.Row(stopped).starts_with(c.message)) << r.Row(stopped);
        EXPECT_GT(RowOf(r, "ENDED"), stopped) << c.program;
    }
    // The address of UD2, after the seven bytes before it.
    ZuResult r = RunZuHeadless(root.path, "BADOP{Enter}EXIT{Enter}");
    EXPECT_TRUE(r.Row(RowOf(r, "Program stopped: ")).ends_with(":0107")) << r.out;
}

}  // namespace
}  // namespace zu
