// zu's failure check and the interpreter find programs by one search and
// know the same internal commands, so the check blames exactly the words
// that the interpreter could not run.
#include "InterpreterFixture.hpp"
#include "correction/FailedCommand.hpp"
#include "pc/DosCommands.hpp"

namespace zu::test {
namespace {

class ProgramSearchTest : public InterpreterTest {
protected:
    ProgramSearchTest() {
        Put("LOWER.BAT", "@echo lower ran\r\n");
        Put("README.TXT", "text");
        MakeFolder("PROG.COM");
        MakeFolder("BIN");
        Put("BIN/TOOL.BAT", "@echo tool ran\r\n");
    }
};

struct Typed {
    std::string line;
    std::string word;  // as zu hands it to the check: the line's command word
    bool fails;
};

TEST_F(ProgramSearchTest, TheCheckBlamesExactlyTheWordsTheInterpreterCannotRun) {
    const std::vector<Typed> lines = {
        {"ver", "ver", false},
        {"chcp", "chcp", false},
        {"mem", "mem", false},
        {"more < nul", "more", false},
        {"command /c rem", "command", false},
        {"command.com /c rem", "command.com", false},
        {"z:help ver", "z:help", false},
        {"tool", "tool", false},
        {"lower", "lower", false},
        {"lower.bat", "lower.bat", false},
        {"z:", "z:", false},
        {"c:", "c:", false},
        {"cd..", "cd..", false},
        {"echo.", "echo.", false},
        {"bin\\tool", "bin\\tool", false},
        {"prog", "prog", true},
        {"readme", "readme", true},
        {"readme.txt", "readme.txt", true},
        {"nosuch", "nosuch", true},
        {"vers", "vers", true},
        {"tool.com", "tool.com", true},
        {"c:tool", "c:tool", true},
        {"lo*", "lo*", true},
        {"prn", "prn", true},  // a device, not a program
        {"nul.com", "nul.com", true},
        {"con", "con", true},
    };
    std::string keys = "path c:\\bin\r";
    for (const auto& typed : lines) keys += typed.line + "\r";
    std::vector<bool> blamed;
    serveRequest = [&](Registers&) {
        // At request n the interpreter has just run line n-1: the PATH line first.
        std::size_t ran = requests.size() - 3;
        if (requests.size() >= 3 && ran < lines.size())
            blamed.push_back(CommandFailed(tm.platform(), Line(lines[ran].word)));
        return false;
    };
    Run(keys);
    ASSERT_EQ(blamed.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool shown = requests[i + 2].rowTwoAbove == "Bad command or file name";
        EXPECT_EQ(shown, lines[i].fails) << lines[i].line << " shows: " << requests[i + 2].rowTwoAbove;
        EXPECT_EQ(blamed[i], lines[i].fails) << lines[i].line;
    }
}

// The check's list of internal commands is the interpreter's index.
TEST(InternalCommands, EveryCommandOfTheIndexAndNoTool) {
    for (const pc::DosCommand& command : pc::DosCommands)
        EXPECT_EQ(IsInternalCommand(command.name), command.kind == pc::CommandKind::Internal) << command.name;
}

}  // namespace
}  // namespace zu::test
