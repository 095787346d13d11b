/*
 * Most of these tests run ZU.COM from start to end on an emulated machine and then check the exit
 * code, the screen, the files made and that vector 21h is back at DOS. Keys must be queued before
 * Run, which comes back with the program's result, so the typed line is what brings a normal run
 * to its end. The last test skips the program and calls PrepareDictionary on a state of its own,
 * to see how the current directory becomes the home directory.
 */
#include "resident/Startup.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "resident/ZuProgram.hpp"
#include "interpreter/Interpreter.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

// What vector 21h must hold again after a run, whether it ended normally or with an error.
constexpr FarPtr DosEntry{0xF800, 0x0010};

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // Both programs are needed: ZU.COM starts the interpreter, which then reads the typed
        // lines.
        m.machine().AddProgram(ZuProgramInfo());
        m.machine().AddProgram(interpreter::InterpreterProgramInfo());
    }
    machine::RunResult Run(std::string_view tail = "") { return m.machine().Run("ZU.COM", tail); }
    FarPtr DosVector() { return platform::GetInterruptVector(m.platform(), 0x21); }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // Binary mode keeps each CR LF as given on a host that would otherwise translate line
        // ends.
        std::ofstream(m.root() / name, std::ios::binary) << bytes;
    }
    test::TestMachine m;
};

TEST_F(StartupTest, BannerAndStatisticsThenExitRestoresTheVector) {
    m.Type("exit\r");
    auto result = Run();
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(DosVector(), DosEntry);
    EXPECT_EQ(m.Row(1), "");
    EXPECT_EQ(m.Row(2), "ZU (Zealously Useful) Command Line Interface.");
    EXPECT_EQ(m.Row(5), "All proceeds from this program go to saving our planet's wildlife.");
    EXPECT_EQ(m.Row(7), "Dictionary not found, but created.  New words will be stored in \"Default.ZU\"");
    EXPECT_EQ(m.Row(9), "0 words out of 255 possible words have been used.");
    EXPECT_TRUE(std::filesystem::exists(m.root() / "Default.ZU"));
}

TEST_F(StartupTest, NoInterpreterAnywhereGivesTheMessageAndExitCodeZero) {
    // COMSPEC names nothing runnable, and neither fallback exists.
    machine::MachineOptions o;
    // Declared before the machine that uses it as drive C:, so it is destroyed after it.
    test::TempFolder folder;
    o.drives.push_back({'C', folder.path});
    o.environment = {{"COMSPEC", "C:\\NOPE.COM"}};
    machine::Machine bare(o);
    test::ScriptedFace face;
    bare.SetFace(&face);
    bare.AddProgram(ZuProgramInfo());
    bare.AddProgram(interpreter::InterpreterProgramInfo());
    auto result = bare.Run("ZU.COM", "");
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    // The rows are joined without breaks, so the message is found on whichever row it stands, even
    // if it wraps.
    std::string screen;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            screen.push_back(static_cast<char>(
                bare.Screen().CellAt(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c)).character));
    EXPECT_NE(screen.find("I am unable to find the command interpreter (COMMAND.COM).  Returning to DOS."),
              std::string::npos);
    // A vector is four bytes, offset first: for 21h the offset is at 0x84 and the segment at 0x86.
    FarPtr vector{bare.Mem().Read16(0x21 * 4 + 2), bare.Mem().Read16(0x21 * 4)};
    EXPECT_EQ(vector, DosEntry);
}

TEST_F(StartupTest, MalformedDictionaryEndsWith106AndRestoresTheVector) {
    WriteFile("Default.ZU", "x\r\n");
    auto result = Run();
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 106);
    EXPECT_EQ(DosVector(), DosEntry);
    // Only the 21 characters before the address are compared, so the test does not depend on where
    // the error arose.
    EXPECT_EQ(m.Row(8).substr(0, 21), "Runtime error 106 at ");
}

TEST_F(StartupTest, MalformedFileMetBySwitchEndsInGoodOrder) {
    // The file begins with a number and breaks off at "nine", so the error comes in the middle of
    // loading. No exit is typed: the failed switch itself must end the run and give the vector
    // back.
    WriteFile("BAD.ZU", "3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnine\r\n");
    m.Type("zu:switch bad.zu\r");
    auto result = Run();
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 106);
    EXPECT_EQ(DosVector(), DosEntry);
}

TEST_F(StartupTest, FirstParameterNamesTheDictionaryCutTo24) {
    m.Type("exit\r");
    Run(" abcdefghijklmnopqrstuvwxyz.zu\r");
    // The message has 65 characters up to the opening quote, 24 of the name and a closing quote,
    // 90 in all, so 80 fill row 7 and 10 run on to row 8. The cut also loses the extension.
    EXPECT_EQ(m.Row(7) + m.Row(8),
              "Dictionary not found, but created.  New words will be stored in \"abcdefghijklmnopqrstuvwx\"");
    // DOS cuts the name it creates to 8.3.
    EXPECT_TRUE(std::filesystem::exists(m.root() / "abcdefgh"));
}

TEST_F(StartupTest, HomeDirectoryEndsInABackslashOutsideTheRoot) {
    std::filesystem::create_directories(m.root() / "WORK" / "DEEP");
    ZuState zu(ProgramContext{m.machine(), test::TestPsp, test::TestData, platform::Platform::DataBytes,
                              test::TestStack, 0x7FF0});
    Registers r = zu.platform.Call(0x3B);
    // The path for function 3Bh must end in a NUL. The length 11 is given so that the view takes
    // it in: ten characters and the NUL.
    m.machine().Mem().WriteBytes(FarPtr{test::TestData, 0}.Linear(), std::string_view("\\WORK\\DEEP\0", 11));
    r.dx = 0;
    m.machine().Interrupt(0x21, r);
    ASSERT_FALSE(r.cf());
    // Must follow the change of directory, since the home directory is taken from the current one
    // and the new dictionary file is created there.
    PrepareDictionary(zu);
    EXPECT_EQ(zu.dictionary.HomeDirectory.View(), "C:\\WORK\\DEEP\\");
    EXPECT_EQ(zu.dictionary.DictionaryName.View(), "Default.ZU");
    EXPECT_TRUE(std::filesystem::exists(m.root() / "WORK" / "DEEP" / "Default.ZU"));

    ZuState atRoot(ProgramContext{m.machine(), test::TestPsp, test::TestData, platform::Platform::DataBytes,
                                  test::TestStack, 0x7FF0});
    r = atRoot.platform.Call(0x3B);
    m.machine().Mem().WriteBytes(FarPtr{test::TestData, 0}.Linear(), std::string_view("\\\0", 2));
    m.machine().Interrupt(0x21, r);
    PrepareDictionary(atRoot);
    // The root already ends in a backslash, so no second one is added.
    EXPECT_EQ(atRoot.dictionary.HomeDirectory.View(), "C:\\");
}

}  // namespace
}  // namespace zu
