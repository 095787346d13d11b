// What zu does with each program a user may run in front of it or inside
// its shell; one case for each row of the README's compatibility table.
// Headless runs where the screen model tells enough, tmux where the
// program needs a real terminal to draw in.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ShellPane.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

bool ShowsRow(const ZuResult& result, const std::string& row) {
    for (const auto& shown : result.Rows())
        if (shown == row) return true;
    return false;
}

// A shell with its own editor off: zu edits its lines.
TEST(ShellCompatTest, ShellsHaveTheirLinesEditedByZu) {
    ShellHome home;
    for (const char* shell : {"bash", "zsh", "dash", "mksh", "sh"}) {
        if (!Installed(shell)) {
            ADD_FAILURE() << shell << " is not installed (make deps installs it)";
            continue;
        }
        ZuResult result = RunZu({"--shell", shell, "--keys", "echo abc{Left}X{Enter}exit 4{Enter}"});
        EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo abXc", "exit 4"})) << shell << "\n" << result.out;
        EXPECT_TRUE(ShowsRow(result, "abXc")) << shell << "\n" << result.out;
        EXPECT_EQ(result.End(), "-- exited 4") << shell;
    }
}

// fish's own editor cannot be turned off: its terminal goes raw and zu
// passes every key through.
TEST(ShellCompatTest, FishIsPassedThrough) {
    if (!Installed("fish")) GTEST_SKIP() << "fish is not installed";
    ShellHome home;
    ZuResult result = RunZu({"--shell", "fish", "--keys", "echo abc{Enter}exit{Enter}"});
    EXPECT_EQ(result.Inputs(), std::vector<std::string>{}) << result.out;
    EXPECT_TRUE(ShowsRow(result, "abc")) << result.out;
}

// Programs started from zu's shell, or in front of zu with "--": those with
// a line editor of their own (readline) or a terminal of their own get the
// keys as typed, and only the shell's command lines are zu's.
TEST(ShellCompatTest, ProgramsWithAnEditorOrTerminalOfTheirOwn) {
    ShellHome home;
    std::string zu = ZuBinary().string();
    struct Case {
        const char* program;  // must be installed
        std::string keys;
        std::vector<std::string> inputs;  // handed over by zu
        std::string row;                  // a row the run shows
    } cases[] = {
        {"python3", "python3 -i -q{Enter}1+2{Enter}{Up}{Left}{Bksp}5{Enter}exit(){Enter}", {"python3 -i -q"}, "152"},
        {"sqlite3", "sqlite3{Enter}select 6*7;{Enter}.quit{Enter}", {"sqlite3"}, "42"},
        {"script", "script -q /dev/null{Enter}echo inside{Enter}exit{Enter}", {"script -q /dev/null"}, "inside"},
        // ssh's client: a password read on /dev/tty with echo off, then a raw
        // relay to a shell on a pty of its own (no sshd here to log into).
        {"script", "sh ssh-standin{Enter}pw{Enter}echo remote{Enter}exit{Enter}", {"sh ssh-standin"}, "remote"},
        // zu inside zu, asked for: the inner one edits, the outer one passes through.
        {"dash", zu + " --shell dash --nest{Enter}echo inner{Left}X{Enter}exit{Enter}", {zu + " --shell dash --nest"},
         "inneXr"},
    };
    WriteHostFile(home.Home() / ".bashrc", "PS1='zu> '\n");
    WriteHostFile(home.Home() / "ssh-standin",
                  "printf \"user@localhost's password: \" >/dev/tty\nstty -echo </dev/tty\nread p </dev/tty\n"
                  "stty echo </dev/tty\necho\nexec script -q /dev/null\n");
    for (const Case& c : cases) {
        if (!Installed(c.program)) {
            ADD_FAILURE() << c.program << " is not installed";
            continue;
        }
        ZuResult result = RunZu({"--shell", "bash", "--keys", c.keys + "echo back{Enter}"}, {}, home.Home());
        std::vector<std::string> inputs = c.inputs;
        inputs.push_back("echo back");
        EXPECT_EQ(result.Inputs(), inputs) << c.keys << "\n" << result.out;
        EXPECT_TRUE(ShowsRow(result, c.row)) << c.keys << "\n" << result.out;
        EXPECT_TRUE(ShowsRow(result, "back")) << c.keys << "\n" << result.out;
    }
    if (Installed("python3")) {
        ZuResult direct = RunZu({"--keys", "6*7{Enter}exit(){Enter}", "--", "python3", "-i", "-q"});
        EXPECT_EQ(direct.Inputs(), std::vector<std::string>{}) << direct.out;
        EXPECT_TRUE(ShowsRow(direct, "42")) << direct.out;
        EXPECT_EQ(direct.End(), "-- exited 0") << direct.out;
    }
}

// zu --shell bash in a tmux pane.
class Pane : public test::TmuxPane {
public:
    Pane(const ShellHome& home, const std::string& zu)
        : TmuxPane(InShellHome(home, test::Quote(zu) + " --shell bash")) {}
};

// Full-screen programs draw in the terminal and read its keys as without
// zu; the shell's prompt is zu's again when they end.
TEST(ShellCompatTest, FullScreenProgramsInATerminal) {
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    ShellHome home;
    WriteHostFile(home.Home() / ".bashrc", "PS1='zu> '\n");
    struct Case {
        const char* program;
        const char* command;
        const char* drawn;  // on the screen once it runs
        const char* keys;   // tmux key names that end it
    } cases[] = {
        // vim names the new file in quotes; the typed line has the name without.
        {"vim", "vim -u NONE -N -n -i NONE note.txt", "\"note.txt\"", "i h e l l o Escape : w q Enter"},
        {"less", "seq 200 | less", "24", "Space q"},
        {"top", "top -d 1", "load average", "q"},
    };
    Pane pane(home, ZuBinary().string());
    ASSERT_TRUE(pane.Await("zu>")) << pane.PaneText();
    for (const Case& c : cases) {
        if (!Installed(c.program)) {
            ADD_FAILURE() << c.program << " is not installed";
            continue;
        }
        pane.Type(std::string("clear; ") + c.command);
        pane.Keys("Enter");
        ASSERT_TRUE(pane.Await(c.drawn)) << c.command << "\n" << pane.PaneText();
        EXPECT_EQ(pane.PaneText().find("zu>"), std::string::npos) << c.command << "\n" << pane.PaneText();
        pane.Keys(c.keys);
        std::string done = std::string("after ") + c.program;
        pane.Type("echo " + done);
        pane.Keys("Enter");
        EXPECT_TRUE(pane.Await("\n" + done)) << c.command << "\n" << pane.PaneText();
    }
    EXPECT_EQ(ReadHostFile(home.Home() / "note.txt"), "hello\n");
}

}  // namespace
}  // namespace zu::e2e
