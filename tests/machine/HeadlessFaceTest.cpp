#include "machine/HeadlessFace.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/TestMachine.hpp"
#include "machine/Keyboard.hpp"

namespace zu::machine {
namespace {

TEST(HeadlessFaceTest, WaitsTakeTheScriptInOrderThenTheRunEnds) {
    HeadlessFace face({{'a', 30}, {0, 72}});
    Keyboard keyboard;
    keyboard.SetFace(&face);
    EXPECT_EQ(keyboard.Wait(), (Key{'a', 30}));
    EXPECT_EQ(keyboard.Wait(), (Key{0, 72}));
    EXPECT_EQ(face.KeysLeft(), 0u);
    EXPECT_THROW(keyboard.Wait(), RunEnded);
}

TEST(HeadlessFaceTest, EachEmptyPollBringsOneKey) {
    HeadlessFace face({{'x', 45}, {'y', 21}});
    Keyboard keyboard;
    keyboard.SetFace(&face);
    EXPECT_EQ(keyboard.Poll(), (Key{'x', 45}));
    EXPECT_EQ(keyboard.Poll(), (Key{'x', 45}));  // still waiting: no second key handed over
    EXPECT_EQ(face.KeysLeft(), 1u);
    EXPECT_EQ(keyboard.Wait(), (Key{'x', 45}));
    EXPECT_EQ(keyboard.Poll(), (Key{'y', 21}));
    EXPECT_EQ(keyboard.Wait(), (Key{'y', 21}));
    EXPECT_THROW(keyboard.Poll(), RunEnded);
}

// A break goes to a guest that looks for one only once it has gone on a
// while without a key; other keys wait for the guest to want them.
TEST(HeadlessFaceTest, ABreakComesToALookAfterThePatienceOtherKeysDoNot) {
    HeadlessFace face({{'a', 30}, {3, 46}, {'b', 48}});
    Keyboard keyboard;
    keyboard.SetFace(&face);
    EXPECT_EQ(keyboard.Wait(), (Key{'a', 30}));
    for (unsigned i = 1; i < HeadlessFace::BreakPatience; ++i) face.CheckForBreak(keyboard.Queue());
    EXPECT_TRUE(keyboard.Queue().Empty());
    face.CheckForBreak(keyboard.Queue());
    EXPECT_EQ(keyboard.Wait(), (Key{3, 46}));
    for (unsigned i = 0; i < 2 * HeadlessFace::BreakPatience; ++i) face.CheckForBreak(keyboard.Queue());
    EXPECT_TRUE(keyboard.Queue().Empty());
    EXPECT_EQ(face.KeysLeft(), 1u);
    EXPECT_EQ(keyboard.Wait(), (Key{'b', 48}));
}

TEST(HeadlessFaceTest, InputTextEscaping) {
    struct Case {
        std::string text;
        const char* escaped;
    };
    const Case cases[] = {
        {"DIR /W", "DIR /W"},
        {"ECHO \"HI\"", "ECHO \\\"HI\\\""},
        {"CD \\DOS\\", "CD \\\\DOS\\\\"},
        {std::string("A\x1B[2JB\x7F\x82\xFF", 9), "A\\x1B[2JB\\x7F\\x82\\xFF"},
        {std::string("\0\r\t~ ", 5), "\\x00\\x0D\\x09~ "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeInputText(c.text), c.escaped) << c.text;
}

void Put(Video& video, std::uint8_t row, std::uint8_t column, std::string_view bytes) {
    for (char c : bytes) video.SetCell(row, column++, {static_cast<std::uint8_t>(c), 0x07});
}

TEST(HeadlessFaceTest, ScreenRowsShowGlyphsWithTrailingBlanksRemoved) {
    Memory memory;
    Video video(memory);
    video.SetMode(3);
    Put(video, 0, 0, "C:\\>dir   ");
    Put(video, 1, 2, std::string("\xCD\xCD\x00x\x01\x82 \x00", 8));
    Put(video, 2, 79, "\xB3");
    EXPECT_EQ(ScreenRowText(video, 1), "C:\\>dir");
    EXPECT_EQ(ScreenRowText(video, 2), "  \u2550\u2550 x\u263A\u00E9");
    EXPECT_EQ(ScreenRowText(video, 3), std::string(79, ' ') + "\u2502");
    EXPECT_EQ(ScreenRowText(video, 25), "");
}

TEST(HeadlessFaceTest, FortyColumnRowsAreFortyCells) {
    Memory memory;
    Video video(memory);
    video.SetMode(1);
    for (std::uint8_t c = 0; c < 40; ++c) video.Teletype('a');
    video.Teletype('b');
    EXPECT_EQ(ScreenRowText(video, 1), std::string(40, 'a'));
    EXPECT_EQ(ScreenRowText(video, 2), "b");
}

TEST(HeadlessFaceTest, ReportListsRowsInputsCursorAndEnd) {
    Memory memory;
    Video video(memory);
    video.SetMode(3);
    Put(video, 0, 0, "one");
    Put(video, 24, 0, "last");
    video.SetCursor(24, 4);

    HeadlessRun run;
    run.inputs = {"DIR", "ECHO \"A\""};
    run.result = {false, 0};
    std::string expected = "one\n" + std::string(23, '\n') + "last\n" +
                           "-- input \"DIR\"\n-- input \"ECHO \\\"A\\\"\"\n-- cursor 25,5 line\n-- running\n";
    EXPECT_EQ(HeadlessReport(video, run), expected);

    Registers r;
    r.set_ah(video_service::SetCursorShape);
    r.set_ch(0);
    r.set_cl(7);
    video.Handle(r);
    run.inputs.clear();
    run.result = {true, 3};
    std::string tail = HeadlessReport(video, run).substr(expected.find("-- input"));
    EXPECT_EQ(tail, "-- cursor 25,5 block\n-- exited 3\n");

    r.set_ch(0x20);
    video.Handle(r);
    EXPECT_NE(HeadlessReport(video, run).find("-- cursor 25,5 hidden\n"), std::string::npos);
}

TEST(HeadlessFaceTest, ExitStatusIsTheExitCodeOrZeroWhenKeysRanOut) {
    EXPECT_EQ(HeadlessExitStatus({true, 106}), 106);
    EXPECT_EQ(HeadlessExitStatus({true, 0}), 0);
    EXPECT_EQ(HeadlessExitStatus({false, 0}), 0);
}

// A guest that echoes keys until Esc, then ends with exit code 7.
GuestProgramInfo EchoProgram() {
    return {"ECHO.COM", 4096, 1024, [](ProgramContext& context) -> std::uint8_t {
                for (;;) {
                    Registers r;
                    r.ss = context.stackSegment;
                    r.sp = context.stackTop;
                    r.set_ah(keyboard_service::ReadKey);
                    context.bus.Interrupt(KeyboardInterrupt, r);
                    if (r.al() == 27) return 7;
                    r.set_ah(video_service::Teletype);
                    context.bus.Interrupt(VideoInterrupt, r);
                }
            }};
}

// A stand-in interpreter that reads two lines through DOS buffered input.
GuestProgramInfo LineReader(std::string_view name = "COMMAND.COM", bool commandInterpreter = true) {
    return {name, 4096, 1024,
            [](ProgramContext& context) -> std::uint8_t {
                for (int line = 0; line < 2; ++line) {
                    Registers r;
                    r.ss = context.stackSegment;
                    r.sp = context.stackTop;
                    context.bus.Write8({context.dataSegment, 0}, 128);
                    r.ds = context.dataSegment;
                    r.dx = 0;
                    r.set_ah(0x0A);
                    context.bus.Interrupt(DosInterrupt, r);
                }
                return 0;
            },
            commandInterpreter};
}

class HeadlessRunTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    Machine machine{MachineOptions{{{'C', folder.path}}, MachineOptions::DefaultEnvironment(), 3}};
};

TEST_F(HeadlessRunTest, ProgramThatEndsReportsItsExitCode) {
    machine.AddProgram(EchoProgram());
    HeadlessRun run = RunHeadless(machine, "ECHO.COM", "", {{'h', 35}, {'i', 23}, {27, 1}, {'z', 44}});
    EXPECT_TRUE(run.result.ended);
    EXPECT_EQ(run.result.exitCode, 7);
    EXPECT_EQ(ScreenRowText(machine.Screen(), 1), "hi");
}

TEST_F(HeadlessRunTest, KeysRunningOutEndTheRunWithTheProgramStillRunning) {
    machine.AddProgram(EchoProgram());
    HeadlessRun run = RunHeadless(machine, "ECHO.COM", "", {{'o', 24}, {'k', 37}});
    EXPECT_FALSE(run.result.ended);
    EXPECT_EQ(ScreenRowText(machine.Screen(), 1), "ok");
    EXPECT_NE(HeadlessReport(machine.Screen(), run).find("-- running\n"), std::string::npos);
}

TEST_F(HeadlessRunTest, InterpreterLinesAreRecordedOldestFirst) {
    machine.AddProgram(LineReader());
    HeadlessRun run = RunHeadless(machine, "COMMAND.COM", "",
                                  {{'d', 32}, {'i', 23}, {'r', 19}, {13, 28}, {'"', 40}, {0x82, 0}, {13, 28}});
    EXPECT_TRUE(run.result.ended);
    EXPECT_EQ(run.inputs, (std::vector<std::string>{"dir", "\"\x82"}));
}

// The program tells the machine that it is the interpreter; its file name does not.
TEST_F(HeadlessRunTest, OnlyTheCommandInterpretersLinesAreRecorded) {
    machine.AddProgram(LineReader("COMMAND.COM", false));
    machine.AddProgram(LineReader("SHELL.COM", true));
    std::vector<Key> twoLines{{'a', 30}, {13, 28}, {'b', 48}, {13, 28}};
    EXPECT_TRUE(RunHeadless(machine, "COMMAND.COM", "", twoLines).inputs.empty());
    EXPECT_EQ(RunHeadless(machine, "SHELL.COM", "", twoLines).inputs, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace zu::machine
