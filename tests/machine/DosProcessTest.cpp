#include "machine/DosProcess.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "DosGuest.hpp"
#include "machine/DosFileSystem.hpp"

namespace zu::test {
namespace {

using namespace machine;
namespace fs = std::filesystem;
using namespace std::string_literals;

// A built-in program that notes what it was given, then does what the test says.
struct Probe {
    std::string strings;  // the environment's strings, each with its 0
    std::uint16_t trailerWord = 0;
    std::string programPath;
    std::string tail;  // count byte's worth of text, then the byte after it
    std::uint16_t psp = 0, parent = 0, memoryTop = 0, environment = 0, runningPsp = 0;
    std::uint16_t dataSegment = 0, dataBytes = 0, stackSegment = 0, stackTop = 0;
    std::uint8_t int20[2] = {};
    int runs = 0;
    std::function<std::uint8_t(ProgramContext&)> then;

    void Record(Machine& machine, const ProgramContext& c) {
        ++runs;
        const Memory& m = machine.Mem();
        psp = c.psp;
        runningPsp = machine.CurrentPsp();
        dataSegment = c.dataSegment;
        dataBytes = c.dataBytes;
        stackSegment = c.stackSegment;
        stackTop = c.stackTop;
        int20[0] = m.Read8(FarPtr{psp, 0});
        int20[1] = m.Read8(FarPtr{psp, 1});
        memoryTop = m.Read16(FarPtr{psp, 2});
        parent = m.Read16(FarPtr{psp, 0x16});
        environment = m.Read16(FarPtr{psp, 0x2C});
        std::uint16_t i = 0;
        strings.clear();
        while (m.Read8(FarPtr{environment, i}) != 0) {
            for (; m.Read8(FarPtr{environment, i}) != 0; ++i)
                strings.push_back(static_cast<char>(m.Read8(FarPtr{environment, i})));
            strings.push_back('\0');
            ++i;
        }
        trailerWord = m.Read16(FarPtr{environment, static_cast<std::uint16_t>(i + 1)});
        programPath = m.ReadString(FarPtr{environment, static_cast<std::uint16_t>(i + 3)});
        std::uint8_t count = m.Read8(FarPtr{psp, 0x80});
        tail.clear();
        for (std::uint16_t k = 0; k <= count; ++k)
            tail.push_back(static_cast<char>(m.Read8(FarPtr{psp, static_cast<std::uint16_t>(0x81 + k)})));
    }
};

constexpr std::uint16_t ProbeMemory = 0x1000;
constexpr std::uint16_t ProbeStack = 0x400;

GuestProgramInfo ProbeProgram(Machine& machine, Probe& probe, std::string_view name = "COMMAND.COM") {
    return {name, ProbeMemory, ProbeStack, [&machine, &probe](ProgramContext& c) -> std::uint8_t {
                probe.Record(machine, c);
                return probe.then ? probe.then(c) : 0;
            }};
}

// Calls from inside a program, on its own stack.
Registers ProgramCall(ProgramContext& c, std::uint8_t ah) { return platform::Platform(c).Call(ah); }
[[noreturn]] void EndProgram(ProgramContext& c, std::uint8_t code) {
    Registers r = ProgramCall(c, 0x4C);
    r.set_al(code);
    c.bus.Interrupt(0x21, r);
    throw std::logic_error("function 4Ch returned");
}

class DosPrograms : public ::testing::Test {
protected:
    DosGuest g;
    Probe probe;

    void SetUp() override { g.machine().AddProgram(ProbeProgram(g.machine(), probe)); }

    Registers Exec(std::string_view path, std::uint16_t environment = 0, std::string_view tail = "",
                   std::uint8_t al = 0) {
        FarPtr block = g.At(DosGuest::Block);
        FarPtr tailAt = g.At(DosGuest::Block + 0x20);
        g.memory().Write16(block, environment);
        g.memory().Write16(block.Plus(2), tailAt.offset);
        g.memory().Write16(block.Plus(4), tailAt.segment);
        for (std::uint16_t i = 6; i < 14; ++i) g.memory().Write8(block.Plus(i), 0xFF);
        g.memory().Write8(tailAt, static_cast<std::uint8_t>(tail.size()));
        g.memory().WriteBytes(tailAt.Linear() + 1, std::string(tail) + "\r");
        Registers r = g.Call(0x4B);
        r.set_al(al);
        r.dx = g.Put(DosGuest::PathA, path).offset;
        r.bx = block.offset;
        return g.Int21(r);
    }
    std::uint16_t ReturnCode() { return g.Int21(g.Call(0x4D)).ax; }
    std::uint16_t LargestFree() { return g.machine().Kernel().Process().Arena().LargestFree(); }
};

TEST_F(DosPrograms, ExecCopiesTheEnvironmentAndTheTailAndKeepsTheExitCode) {
    std::uint16_t free = LargestFree();
    probe.then = [](ProgramContext& c) -> std::uint8_t { EndProgram(c, 7); };
    Registers r = Exec("z:\\command.com", 0, " /C DIR");
    EXPECT_EQ(Outcome(r), "ok");
    ASSERT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.strings, "COMSPEC=Z:\\COMMAND.COM\0PATH=C:\\;Z:\\\0PROMPT=$P$G\0"s);
    EXPECT_EQ(probe.trailerWord, 1);
    EXPECT_EQ(probe.programPath, "Z:\\COMMAND.COM");
    EXPECT_EQ(probe.tail, " /C DIR\r");
    EXPECT_EQ(probe.int20[0], 0xCD);
    EXPECT_EQ(probe.int20[1], 0x20);
    EXPECT_EQ(probe.runningPsp, probe.psp);
    EXPECT_EQ(probe.parent, probe.psp);  // started by no program: its own parent
    EXPECT_EQ(probe.memoryTop, probe.psp + 0x10 + ProbeMemory / 16);
    EXPECT_EQ(probe.dataSegment, probe.psp + 0x10);
    EXPECT_EQ(probe.dataBytes, ProbeMemory - ProbeStack);
    EXPECT_EQ(probe.stackSegment, probe.dataSegment);
    EXPECT_EQ(probe.stackTop, ProbeMemory);
    EXPECT_GT(g.machine().Kernel().Process().Arena().SizeOf(probe.environment) * 16u, probe.strings.size() + 256);
    EXPECT_EQ(ReturnCode(), 0x0007);
    EXPECT_EQ(ReturnCode(), 0);  // DOS hands it out once
    EXPECT_EQ(g.machine().CurrentPsp(), 0);
    EXPECT_EQ(LargestFree(), free);
}

TEST_F(DosPrograms, AnEnvironmentGivenBackBeforeTheCallIsStillCopied) {
    Registers r = g.Call(0x48);
    r.bx = 4;
    std::uint16_t env = g.Int21(r).ax;
    g.memory().WriteBytes(FarPtr{env, 0}.Linear(), "A=1\0B=two\0\0"s);
    r = g.Call(0x49);
    r.es = env;
    ASSERT_FALSE(g.Int21(r).cf());
    probe.then = [](ProgramContext&) -> std::uint8_t { return 3; };
    EXPECT_EQ(Outcome(Exec("Z:\\COMMAND.COM", env)), "ok");
    EXPECT_EQ(probe.strings, "A=1\0B=two\0"s);
    EXPECT_EQ(probe.programPath, "Z:\\COMMAND.COM");
    EXPECT_EQ(ReturnCode(), 3);
}

TEST_F(DosPrograms, OnlyCommandComCanRun) {
    fs::create_directory(g.m.root() / "DOS");
    for (const char* name : {"TOOL.COM", "GAME.EXE", "DOS/command.com", "READ.ME"})
        std::ofstream(g.m.root() / name) << "MZ";
    struct Case {
        const char* path;
        std::uint8_t al;
        const char* expected;
    } cases[] = {
        {"C:\\NONE.COM", 0, "error 2"},    {"C:\\COMMAND.COM", 0, "error 2"}, {"C:\\NODIR\\COMMAND.COM", 0, "error 3"},
        {"C:\\TOOL.COM", 0, "error 11"},   {"GAME.EXE", 0, "error 11"},       {"READ.ME", 0, "error 11"},
        {"C:\\DOS", 0, "error 5"},         {"c:\\dos\\command.com", 0, "ok"}, {"Z:\\COMMAND.COM", 0, "ok"},
        {"Z:\\COMMAND.COM", 2, "error 1"},
        {"Z:\\COMMAND.COM", 3, "error 11"},  // an overlay needs a file to load; the built-in one has none
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(Exec(c.path, 0, "", c.al)), c.expected) << c.path;
    EXPECT_EQ(probe.runs, 2);
    EXPECT_EQ(probe.programPath, "Z:\\COMMAND.COM");
}

TEST(DosProgramsUnregistered, CommandComWithoutTheBuiltInInterpreterCannotRun) {
    DosGuest g;
    Registers r = g.Call(0x4B);
    r.dx = g.Put(DosGuest::PathA, "Z:\\COMMAND.COM").offset;
    r.bx = DosGuest::Block;
    EXPECT_EQ(Outcome(g.Int21(r)), "error 11");
}

TEST_F(DosPrograms, TheFirstProgramGetsTheMachineEnvironmentAndItsChildACopy) {
    Probe first;
    Machine& machine = g.machine();
    first.then = [&](ProgramContext& c) -> std::uint8_t {
        platform::Platform p(c);
        std::uint16_t env = platform::EnvironmentSegment(p);
        EXPECT_TRUE(platform::FreeMemory(p, env).ok);  // as zu gives its own back before the launch
        platform::DosResult run = platform::Execute(p, "Z:\\COMMAND.COM", env);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(platform::FirstParameter(p).View(), "MYDICT.ZU");
        return 0x2A;
    };
    machine.AddProgram(ProbeProgram(machine, first, "ZU.COM"));
    RunResult result = machine.Run("ZU.COM", " MYDICT.ZU");
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0x2A);
    EXPECT_EQ(first.strings, "COMSPEC=Z:\\COMMAND.COM\0PATH=C:\\;Z:\\\0PROMPT=$P$G\0"s);
    EXPECT_EQ(first.programPath, "C:\\ZU.COM");
    EXPECT_EQ(first.tail, " MYDICT.ZU\r");
    EXPECT_EQ(probe.strings, first.strings);
    EXPECT_EQ(probe.parent, first.psp);
    EXPECT_NE(probe.psp, first.psp);
    EXPECT_EQ(machine.CurrentPsp(), 0);
}

TEST_F(DosPrograms, AProgramThatEndsLeavesHandlesAndMemoryAsTheyWere) {
    std::uint16_t free = LargestFree();
    probe.then = [](ProgramContext& c) -> std::uint8_t {
        platform::Platform p(c);
        std::uint16_t file = platform::CreateFile(p, "OUT.TXT").value;
        Registers r = ProgramCall(c, 0x46);
        r.bx = file;
        r.cx = 1;
        c.bus.Interrupt(0x21, r);
        platform::WriteFile(p, 1, "redirected");
        EXPECT_TRUE(platform::AllocateMemory(p, 0x200).ok);
        r = ProgramCall(c, 0);
        c.bus.Interrupt(0x20, r);  // ends at once
        throw std::logic_error("INT 20h returned");
    };
    EXPECT_EQ(Outcome(Exec("Z:\\COMMAND.COM")), "ok");
    EXPECT_EQ(ReturnCode(), 0);
    EXPECT_EQ(LargestFree(), free);
    EXPECT_EQ(g.machine().Kernel().Files().Handles().OpenHandles(), 3u);
    g.Write(1, "screen");
    EXPECT_EQ(g.m.Row(1), "screen");
    std::ifstream out(g.m.root() / "OUT.TXT");
    std::string text;
    out >> text;
    EXPECT_EQ(text, "redirected");
}

TEST_F(DosPrograms, OtherExceptionsPassThroughWithTheMachineRestored) {
    std::uint16_t free = LargestFree();
    probe.then = [](ProgramContext& c) -> std::uint8_t {
        platform::Platform p(c);
        platform::AllocateMemory(p, 0x100);
        platform::ReadKeystroke(p);  // no key will come
        return 1;
    };
    EXPECT_THROW(Exec("Z:\\COMMAND.COM"), RunEnded);
    probe.then = [](ProgramContext&) -> std::uint8_t { throw std::runtime_error("the program's own"); };
    EXPECT_THROW(Exec("Z:\\COMMAND.COM"), std::runtime_error);
    EXPECT_EQ(g.machine().CurrentPsp(), 0);
    EXPECT_EQ(g.machine().InterruptDepth(), 0u);
    EXPECT_EQ(LargestFree(), free);
    EXPECT_EQ(probe.runs, 2);
}

TEST_F(DosPrograms, RunEndsWhenTheKeysRunOut) {
    Probe first;
    first.then = [](ProgramContext& c) -> std::uint8_t {
        platform::ReadKeystroke(platform::Platform(c));
        return 5;
    };
    g.machine().AddProgram(ProbeProgram(g.machine(), first, "ZU.COM"));
    RunResult result = g.machine().Run("ZU.COM", "");
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(g.machine().CurrentPsp(), 0);
    EXPECT_EQ(first.tail, "\r");
}

}  // namespace
}  // namespace zu::test
