#include "correction/FailedCommand.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "kit/TestMachine.hpp"

namespace zu {
namespace {

TEST(FailedCommand, TheInterpretersOwnCommandsAndDriveChanges) {
    struct Case {
        std::string_view word;
        bool internal;
    };
    constexpr Case cases[] = {
        {"VER", true},      {"ver", true},   {"CLS", true},         {"LOADHIGH", true}, {"LH", true},
        {"TRUENAME", true}, {"BREAK", true}, {"A:", true},          {"z:", true},       {"CD..", true},
        {"ECHO.", true},    {"DIR.", true},  {"PROMPT=$P$G", true}, {"SET,", true},     {"TYPE\t", true},
        {"VERS", false},    {"CLS.", false}, {"AB:", false},        {"1:", false},      {"A:X", false},
        {"LOWER", false},   {"", false},     {"ZU:LIST", false},    {"COMMAND", false},
    };
    for (const Case& k : cases) EXPECT_EQ(IsInternalCommand(k.word), k.internal) << '"' << k.word << '"';
}

// Drive C: holds LOWER.BAT and README.TXT, a directory PROG.COM, BIN with
// TOOL.DOC and TOOL.EXE, and an empty directory NOPE.
class ProgramSearch : public ::testing::Test {
protected:
    ProgramSearch() {
        Write("LOWER.BAT");
        Write("README.TXT");
        std::filesystem::create_directories(m.root() / "PROG.COM");
        std::filesystem::create_directories(m.root() / "NOPE");
        std::filesystem::create_directories(m.root() / "BIN");
        Write("BIN/TOOL.DOC");
        Write("BIN/TOOL.EXE");
    }
    void Write(const std::string& name) { std::ofstream(m.root() / name) << "x\r\n"; }

    test::TestMachine m;
};

TEST_F(ProgramSearch, FindsProgramsWhereTheInterpreterLooks) {
    struct Case {
        std::string_view name;
        std::string_view path;
        bool found;
    };
    constexpr Case cases[] = {
        {"LOWER", "", true},
        {"lower", "", true},
        {"LOWER.BAT", "", true},
        {"LOWER.COM", "", false},
        {"README", "", false},      // not a program
        {"README.TXT", "", false},  // named, but not one the interpreter runs
        {"PROG", "", false},        // a directory, whatever its name
        {"TOOL", "", false},
        {"TOOL", "C:\\BIN", true},  // past TOOL.DOC, which comes first
        {"TOOL", "C:\\BIN\\", true},
        {"TOOL", " C:\\MISSING; C:\\NOPE ;;C:\\BIN ", true},
        {"TOOL.EXE", "C:\\NOPE;C:\\BIN", true},
        {"TOOL.COM", "C:\\BIN", false},
        {"C:LOWER", "", true},
        {"C:TOOL", "C:\\BIN", false},  // a drive named: only there
        {"LOW*", "", false},
        {"L?WER", "C:\\", false},
        {"NONE", "C:\\BIN;C:\\", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ProgramFound(m.platform(), k.name, k.path), k.found) << k.name << " along \"" << k.path << '"';
}

// The interpreter's transfer area is its own: a search may not leave it moved.
TEST_F(ProgramSearch, LeavesTheCallersTransferAreaAsItWas) {
    const FarPtr callers{0x5000, 0x0080};
    platform::SetTransferArea(m.platform(), callers);
    EXPECT_TRUE(ProgramFound(m.platform(), "TOOL", "C:\\BIN"));
    EXPECT_FALSE(ProgramFound(m.platform(), "NONE", "C:\\BIN"));
    EXPECT_EQ(platform::GetTransferArea(m.platform()), callers);
}

// PATH and COMSPEC come from the program running now, the interpreter, not
// from zu; the interpreter's own directory is searched last, as it searches.
TEST_F(ProgramSearch, CommandFailedFollowsThePathOfTheRunningProgram) {
    std::filesystem::create_directories(m.root() / "SHELL");
    Write("SHELL/COMMAND.COM");
    Write("SHELL/MORE.COM");
    constexpr std::uint16_t InterpreterPsp = 0x7000;
    constexpr std::uint16_t InterpreterEnvironment = 0x7100;
    m.machine().Mem().Write16({InterpreterPsp, 0x2C}, InterpreterEnvironment);
    constexpr char environment[] = "COMSPEC=C:\\SHELL\\COMMAND.COM\0PATH=C:\\BIN\0";  // and the closing 0
    m.machine().WriteBytes({InterpreterEnvironment, 0}, std::string_view(environment, sizeof environment));
    m.machine().EnterProgram(nullptr, InterpreterPsp);
    struct Case {
        std::string_view word;
        bool failed;
    };
    constexpr Case cases[] = {
        {"TOOL", false},    {"lower", false}, {"ver", false},     {"A:", false},      {"", false},
        {"command", false}, {"more", false},  {"chcp", false},    {"CD\\", false},    {"TOLO", true},
        {"README", true},   {"VERS", true},   {"tool.doc", true}, {"more.exe", true},
    };
    for (const Case& k : cases) EXPECT_EQ(CommandFailed(m.platform(), Line(k.word)), k.failed) << k.word;
    m.machine().LeaveProgram();
}

}  // namespace
}  // namespace zu
