// zu in every new terminal: ZU in the environment of the program zu starts,
// a bare --shell, a second zu refused in front of the same terminal, and the
// start-up line that the README and the man page give for ~/.bashrc and
// ~/.zshrc, run by bash and zsh in real terminals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ShellPane.hpp"

namespace zu::e2e {
namespace {

using test::Quote;

// The README's indented line that starts zu from a start-up file.
std::string StartupLine() {
    std::istringstream readme(ReadHostFile(SourceDir() / "README.md"));
    for (std::string line; std::getline(readme, line);)
        if (line.starts_with("    ") && line.find("exec zu --shell") != std::string::npos) return line.substr(4);
    return {};
}

// The environment variable set for the test's span, and put back after it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(EveryTerminalTest, TheManPageGivesTheReadmesLines) {
    if (!Installed("man")) GTEST_SKIP() << "man is not installed";
    std::string line = StartupLine();
    ASSERT_FALSE(line.empty()) << "no start-up line in the README";
    std::string page = test::Capture("MANWIDTH=250 LC_ALL=C.UTF-8 man -l " +
                                     Quote((SourceDir() / "doc/zu.1").string()) + " 2>/dev/null");
    EXPECT_NE(page.find(line), std::string::npos) << line;
    EXPECT_NE(page.find("set -g default-command \"zu --shell\""), std::string::npos);
    EXPECT_NE(ReadHostFile(SourceDir() / "README.md").find("    set -g default-command \"zu --shell\""),
              std::string::npos);
}

bool IsShell(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    return name == "bash" || name == "dash" || name == "sh" || name == "zsh" || name == "mksh";
}

// ZU names the program's terminal; a bare --shell starts $SHELL, else the
// login shell of the password database.
TEST(EveryTerminalTest, ZuNamesItsProgramsTerminalAndABareShellIsTheUsers) {
    ShellHome home;
    const passwd* user = getpwuid(getuid());
    std::string loginShell = user != nullptr && user->pw_shell != nullptr ? user->pw_shell : "";
    struct Case {
        std::optional<std::string> shell;  // $SHELL
        std::string started;               // what $0 shows
    } cases[] = {{"/bin/dash", "/bin/dash"}, {std::nullopt, loginShell}};
    for (const Case& c : cases) {
        if (!c.shell && !IsShell(loginShell)) continue;  // nologin, say
        ScopedVariable shell("SHELL", c.shell ? c.shell->c_str() : nullptr);
        ZuResult r = RunZu({"--shell", "--size", "100x25", "--keys", "echo \"[$0] [$ZU] [$(tty)]\"{Enter}exit{Enter}"});
        std::string shown = "[" + c.started + "] ";
        int row = RowOf(r, shown + "[/dev/pts/");
        ASSERT_GT(row, 0) << r.out;
        std::string text = r.Row(row);
        std::string terminal = text.substr(text.find("] [") + 3);
        terminal = terminal.substr(0, terminal.find(']'));
        EXPECT_NE(text.find("[" + terminal + "] [" + terminal + "]"), std::string::npos) << text;
        EXPECT_EQ(r.End(), "-- exited 0") << r.out;
    }
}

// In front of a terminal that has zu in front of it already, zu --shell
// refuses unless given --nest; a ZU of another terminal (a tmux pane
// started inside zu) does not count.
TEST(EveryTerminalTest, NestingIsRefusedUnlessAsked) {
    ShellHome home;
    const std::string zu = Quote(ZuBinary().string());
    struct Case {
        std::string command;
        bool started;  // else refused
    } cases[] = {
        {zu + " --shell dash", false},
        {zu + " --shell", false},
        {zu + " --shell dash --nest", true},
        {"ZU=/dev/pts/999999 " + zu + " --shell dash", true},
    };
    for (const Case& c : cases) {
        std::string inner = c.started ? "exit 7{Enter}" : "";
        ZuResult r = RunZu({"--shell", "dash", "--size", "120x25", "--keys",
                            c.command + "{Enter}" + inner + "echo status $?{Enter}exit{Enter}"});
        EXPECT_GT(RowOf(r, c.started ? "status 7" : "status 1"), 0) << c.command << "\n" << r.out;
        int message = RowOf(r, "zu: zu runs in front of this terminal (/dev/pts/");
        EXPECT_EQ(message > 0, !c.started) << c.command << "\n" << r.out;
        if (message > 0) {
            EXPECT_NE(r.Row(message).find("zu --shell --nest starts another one"), std::string::npos);
        }
    }
}

// Prints its argument and how many zu processes are among its ancestors.
constexpr const char* CountZus = R"sh(n=0; p=$PPID
while [ "$p" -gt 1 ]; do
  [ "$(cat /proc/$p/comm)" = zu ] && n=$((n+1))
  p=$(awk '/^PPid:/ {print $2}' /proc/$p/status)
done
echo "$1 zus=$n"
)sh";

// A HOME whose start-up file ends with the README's line, with the counting
// script, and the environment for a terminal there: zu on PATH, SHELL the shell.
struct StartupHome {
    StartupHome(const std::string& shell, const std::string& startupFile)
        : path(Trimmed(test::Capture("command -v " + shell))) {
        WriteHostFile(home.Home() / "zus", CountZus);
        WriteHostFile(home.Home() / startupFile, "PS1='rc> '\necho read >> ~/rc-reads\n" + StartupLine() + "\n");
        const char* searched = std::getenv("PATH");
        environment =
            "SHELL=" + Quote(path) + " PATH=" +
            Quote(ZuBinary().parent_path().string() + ":" + (searched != nullptr ? searched : "/usr/bin:/bin"));
    }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    ShellHome home;
    std::string path;
    std::string environment;
};

// The last row that shows the text; -1 when none does.
int LastRowWith(const std::vector<std::string>& rows, const std::string& text) {
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

// Types a command line and waits for its answer. The screen may show the
// answer from before (a prompt, say), so the line must be shown first, and
// the answer counts only below it, or once the line's own clear took it away.
bool RunStep(const test::TmuxPane& pane, const std::string& line, const std::string& answer) {
    constexpr std::chrono::milliseconds Limit(60000);  // a loaded machine starts shells slowly
    pane.Type(line);
    if (!pane.AwaitRows([&](const auto& rows) { return LastRowWith(rows, line) >= 0; }, Limit)) return false;
    pane.Keys("Enter");
    return pane.AwaitRows(
        [&](const auto& rows) {
            for (int i = LastRowWith(rows, line) + 1; i < static_cast<int>(rows.size()); ++i)
                if (rows[static_cast<std::size_t>(i)].find(answer) != std::string::npos) return true;
            return false;
        },
        Limit);
}

// The line in ~/.bashrc and ~/.zshrc: the first interactive shell of a
// terminal runs in front of zu, a shell inside it does not start another,
// and no zu for -c, -ic, input that is no terminal, or TERM=dumb.
TEST(EveryTerminalTest, TheStartupLineStartsOneZuPerTerminal) {
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(StartupLine().empty()) << "no start-up line in the README";
    for (const auto& [shell, startupFile] : {std::pair{"bash", ".bashrc"}, std::pair{"zsh", ".zshrc"}}) {
        if (!Installed(shell)) {
            ADD_FAILURE() << shell << " is not installed";
            continue;
        }
        StartupHome home(shell, startupFile);
        const std::string s = shell;
        struct Step {
            std::string typed;
            std::string shown;
        };
        std::vector<Step> steps = {
            {s + " -c 'sh ~/zus c'", "c zus=0"},
            {s + " -ic 'sh ~/zus ic'", "ic zus=0"},
            {"TERM=dumb " + s + " -i", "rc>"},
            {"sh ~/zus dumb; exit", "dumb zus=0"},
            {"exec " + s, "rc>"},  // as the terminal's first shell
            {"sh ~/zus first", "first zus=1"},
            {s, "rc>"},
            {"sh ~/zus nested", "nested zus=1"},
        };
        // zsh -i reads its commands from the terminal even with a pipe on its input.
        if (s == "bash") steps.insert(steps.begin(), {"echo 'sh ~/zus piped' | bash -i", "piped zus=0"});
        // The terminal's program is sh, so that each step starts afresh.
        test::TmuxPane pane(InShellHome(home.home, home.environment + " sh"));
        for (const Step& step : steps)
            ASSERT_TRUE(RunStep(pane, "clear; " + step.typed, step.shown)) << shell << ": " << step.typed << "\n"
                                                                           << pane.PaneText();
    }
}

// As scp and `ssh host command` run it: bash reads ~/.bashrc without a
// terminal when SSH_CLIENT is set, and the line starts no zu.
TEST(EveryTerminalTest, TheStartupLineStartsNoZuForScp) {
    StartupHome home("bash", ".bashrc");
    std::string out =
        test::Capture(InShellHome(home.home, home.environment + " SSH_CLIENT='10.0.0.1 40000 22' SHLVL=0 bash -c "
                                                                "'sh ~/zus scp' </dev/null 2>&1"));
    EXPECT_EQ(out, "scp zus=0\n");
    EXPECT_EQ(ReadHostFile(home.home.Home() / "rc-reads"), "read\n") << "bash did not read ~/.bashrc";
}

}  // namespace
}  // namespace zu::e2e
