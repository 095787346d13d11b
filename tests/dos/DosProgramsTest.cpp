// Real DOS programs (the nasm sources beside this file) run in DOSBox and in
// zu, each in a fresh folder as drive C:; the files they write must be the
// same. Where DOSBox is known to differ from DOS 5, its text is put right to
// what DOS 5 documents before the files are compared, and the case says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dos/DosPrograms.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu {
namespace {

namespace fs = std::filesystem;

struct Deviation {
    std::string dosbox;  // what DOSBox writes
    std::string dos5;    // what DOS 5 writes in its place
    const char* why;
};

struct ProgramCase {
    const char* what;
    std::vector<std::string> dosboxCommands;  // run with -c, after C: is mounted
    std::string zuKeys;                        // the same typed at zu's prompt
    std::vector<std::string> results;          // the files the program writes
    std::vector<Deviation> deviations = {};
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.what; }

void RunDosBox(const fs::path& root, const std::vector<std::string>& commands) {
    std::string line = "cd '" + root.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox" +
                       " -c 'mount c \"" + root.string() + "\"' -c c:";
    for (const auto& c : commands) line += " -c '" + c + "'";
    line += " -c exit >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

std::string PutRight(std::string text, const std::vector<Deviation>& deviations) {
    for (const Deviation& d : deviations) {
        std::size_t at = text.find(d.dosbox);
        if (at != std::string::npos) text.replace(at, d.dosbox.size(), d.dos5);
    }
    return text;
}

// The cases: each program with the lines that start it.
const ProgramCase Cases[] = {
    // DOSBox cannot be typed at headless: its line comes from a file, zu's from keys.
    {"console: 0Ah, 08h, 02h, 06h, 09h", {"CONSOLE < IN.TXT"}, "CONSOLE{Enter}HELLO WORLD{Enter}K", {"RESULT.TXT"}},
    {"files and directories",
     {"FILES"},
     "FILES{Enter}",
     {"RESULT.TXT"},
     {{"attributes 0020 delete read-only ok delete error 0002 ", "attributes 0001 delete read-only error 0005 delete ok ",
       "DOSBox 0.74 keeps no read-only bit set by function 43h; DOS 5 sets the attributes to CX and refuses "
       "to delete a read-only file (error 5)"}}},
    {"memory blocks, EXEC of a child with its tail, 4Dh",
     {"EXEC"},
     "EXEC{Enter}",
     {"RESULT.TXT", "CHILD.TXT"},
     {{"twice 002A ", "twice 0000 ", "DOS clears the return code once function 4Dh has read it; DOSBox keeps it"}}},
    {"an .EXE: relocations, SS:SP, CS:IP, memory", {"RELOC"}, "RELOC{Enter}", {"RESULT.TXT"}},
    {"overlays loaded by 4Bh 03h with a relocation factor", {"OVERLAY"}, "OVERLAY{Enter}", {"RESULT.TXT"}},
    {"a child loaded by 4Bh 01h, started by a jump, ending through its PSP",
     {"LOADONLY"},
     "LOADONLY{Enter}",
     {"RESULT.TXT", "CHILD.TXT"},
     {{"ax FFFF ", "ax 0000 ",
       "DOSBox puts FFFFh at the loaded program's SS:SP; DOS 5 puts the AX it would start with there, "
       "0000 when its FCBs name no invalid drive"}}},
    // zu hands the interpreter its lines in upper case, so the lines here are.
    {"command tail, its FCBs, environment and program path",
     {"SET ZUTEST=HELLO", "ENVTAIL  C:ONE.TXT T*.B? /X"},
     "SET ZUTEST=HELLO{Enter}ENVTAIL  C:ONE.TXT T*.B? /X{Enter}",
     {"RESULT.TXT"}},
    {"text written to video memory, read through the BIOS", {"VIDEO"}, "VIDEO{Enter}", {"RESULT.TXT"}},
    {"a hook of INT 21h set with 35h/25h that chains on to DOS", {"HOOK"}, "HOOK{Enter}", {"RESULT.TXT"}},
    {"a hook of INT 1Ch counting timer ticks, the BIOS count at 40:6C", {"TICK"}, "TICK{Enter}", {"RESULT.TXT"}},
    {"create-new, 59h, a temporary file, 58h, 0Dh, 50h", {"DOSMORE"}, "DOSMORE{Enter}", {"RESULT.TXT"}},
    {"the BIOS data area, the CRTC's cursor, INT 11h and 12h, retrace waits", {"BIOS"}, "BIOS{Enter}", {"RESULT.TXT"}},
};

class DosProgramsTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(DosProgramsTest, WritesWhatDosWrites) {
    const ProgramCase& c = GetParam();
    test::TempFolder dosbox, zu;
    test::CopyDosPrograms(dosbox.path);
    test::CopyDosPrograms(zu.path);
    {
        std::ofstream(dosbox.path / "IN.TXT", std::ios::binary) << "HELLO WORLD\rK";
    }
    RunDosBox(dosbox.path, c.dosboxCommands);
    e2e::ZuResult run = e2e::RunZuHeadless(zu.path, c.zuKeys + "EXIT{Enter}");
    EXPECT_EQ(run.End(), "-- exited 0") << c.what << "\n" << run.out;
    for (const auto& file : c.results) {
        ASSERT_TRUE(fs::exists(dosbox.path / file)) << c.what << ": DOSBox wrote no " << file;
        EXPECT_EQ(test::ReadAll(zu.path / file), PutRight(test::ReadAll(dosbox.path / file), c.deviations))
            << c.what << ": " << file << "\n"
            << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, DosProgramsTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.dosboxCommands.back())) {
        if (ch == ' ') break;
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    }
    return name;
});

}  // namespace
}  // namespace zu
