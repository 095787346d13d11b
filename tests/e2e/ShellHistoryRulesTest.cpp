// The shell's own history rules decide what zu keeps: a line the shell does
// not keep is in no file zu writes and comes back neither on Up nor with
// Ctrl-R. Several sessions at once lose none of their lines, and a command
// of several lines is one entry.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/PtyZu.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Records(const fs::path& file) {
    std::vector<std::string> records;
    std::istringstream in(ReadHostFile(file));
    for (std::string line; std::getline(in, line);) records.push_back(line);
    return records;
}

class ShellHistoryRulesTest : public ::testing::Test {
protected:
    fs::path HistoryFile() const { return home_.Home() / ".local" / "share" / "zu" / "shell_history"; }
    ZuResult Run(const std::string& shell, const std::string& keys) {
        return RunZu({"--shell", shell, "--size", "100x25", "--keys", keys});
    }
    ShellHome home_;
};

// Each rule: the keys (a line that sets it, lines, then Up and Enter), the
// line Up brought back, and a word that must be in no file. Ctrl-R for that
// word at the end finds it only where the line is kept in memory.
TEST_F(ShellHistoryRulesTest, EachRuleOfBashAndZsh) {
    struct Case {
        const char* shell;
        const char* keys;
        const char* recalled;
        const char* word;
        bool inMemory;  // kept for the session, written nowhere
        bool unfiled = false;  // no line goes to the file
    };
    const Case cases[] = {
        {"bash", "HISTCONTROL=ignorespace{Enter}echo kept{Enter} echo secretword{Enter}{Up}", "echo kept", "secretword",
         false},
        {"bash", "HISTCONTROL=ignoreboth{Enter}echo kept{Enter} export MYTOKEN2=secretword{Enter}{Up}", "echo kept",
         "secretword", false},
        {"bash", "HISTCONTROL=ignoredups{Enter}echo secretword{Enter}echo secretword{Enter}{Up}{Up}",
         "HISTCONTROL=ignoredups", "nosuchword", false},
        {"bash", "HISTCONTROL=erasedups{Enter}echo a{Enter}echo b{Enter}echo a{Enter}{Up}{Up}{Up}",
         "HISTCONTROL=erasedups", "nosuchword", false},
        {"bash", "HISTIGNORE='echo sec*'{Enter}echo kept{Enter}echo secretword{Enter}{Up}", "echo kept", "secretword",
         false},
        {"bash", "set +o history{Enter}echo secretword{Enter}set -o history{Enter}{Up}", "set +o history", "secretword",
         false},
        {"bash", "unset HISTFILE{Enter}echo memoryword{Enter}{Up}", "echo memoryword", "memoryword", true},
        {"bash", "unset HISTFILE; HISTCONTROL=ignorespace{Enter}echo kept{Enter} echo secretword{Enter}{Up}",
         "echo kept", "secretword", false, true},
        {"bash", "HISTSIZE=2{Enter}echo a{Enter}echo b{Enter}echo c{Enter}{Up}{Up}{Up}", "echo b", "nosuchword", false},
        {"zsh", "setopt histignorespace{Enter}echo kept{Enter} echo secretword{Enter}{Up}", "echo kept", "secretword",
         false},
        {"zsh", "setopt histignoredups{Enter}echo a{Enter}echo a{Enter}{Up}{Up}", "setopt histignoredups", "nosuchword",
         false},
        {"zsh", "setopt histignorealldups{Enter}echo a{Enter}echo b{Enter}echo a{Enter}{Up}{Up}{Up}",
         "setopt histignorealldups", "nosuchword", false},
        {"zsh", "setopt histnostore{Enter}echo kept{Enter}fc -l -1{Enter}{Up}", "echo kept", "fc -l", false},
        {"zsh", "unset HISTFILE{Enter}echo memoryword{Enter}{Up}", "echo memoryword", "memoryword", true},
        {"zsh", "SAVEHIST=0{Enter}echo memoryword{Enter}{Up}", "echo memoryword", "memoryword", true},
        {"zsh", "SAVEHIST=0; setopt histignorespace{Enter}echo kept{Enter} echo secretword{Enter}{Up}", "echo kept",
         "secretword", false, true},
        {"dash", "echo kept{Enter} echo secretword{Enter}{Up}", "echo kept", "secretword", false},
        {"mksh", "echo kept{Enter} echo secretword{Enter}{Up}", "echo kept", "secretword", false},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        WriteHostFile(home.Home() / ".zshrc", "HISTFILE=~/.zsh_history\nSAVEHIST=100\n");
        WriteHostFile(home.Home() / ".bashrc", "HISTFILE=~/.bash_history\n");
        std::string what = std::string(c.shell) + ": " + c.keys;
        ZuResult result =
            RunZu({"--shell", c.shell, "--keys", std::string(c.keys) + "{Enter}{Ctrl-R}" + c.word + "{Enter}"});
        std::vector<std::string> inputs = result.Inputs();
        ASSERT_GE(inputs.size(), 2u) << what << "\n" << result.out;
        EXPECT_EQ(inputs[inputs.size() - 2], c.recalled) << what << "\n" << result.out;
        bool found = inputs.back().find(c.word) != std::string::npos;
        EXPECT_EQ(found, c.inMemory) << what << "\n" << result.out;
        // Not even the dictionary's ring of the last lines holds it.
        EXPECT_FALSE(home.AnyFileHolds(c.word)) << what;
        const fs::path zuFolder = home.Home() / ".local" / "share" / "zu";
        EXPECT_EQ(Records(zuFolder / "shell_history").empty(), c.inMemory || c.unfiled) << what;
    }
}

// A line the user keeps out of files is in none while the session runs
// either (zu's start-up folder in TMPDIR included), and still on Up.
TEST_F(ShellHistoryRulesTest, ALineKeptOutOfFilesIsInNoneWhileTheShellRuns) {
    for (const char* shell : {"bash", "zsh"}) {
        if (!Installed(shell)) continue;
        ShellHome home;
        WriteHostFile(home.Home() / ".zshrc", "HISTFILE=~/.zsh_history\nSAVEHIST=100\nPS1='zu> '\n");
        WriteHostFile(home.Home() / ".bashrc", "HISTFILE=~/.bash_history\nPS1='zu> '\n");
        PtyZu zu({"--shell", shell});
        ASSERT_TRUE(zu.Await("zu> ")) << shell << "\n" << zu.Output();
        zu.Type("unset HISTFILE\r");
        ASSERT_TRUE(zu.Await("zu> ")) << shell << "\n" << zu.Output();
        zu.Type("echo MARK'-'UNFILED\r");
        ASSERT_TRUE(zu.Await("\nMARK-UNFILED")) << shell << "\n" << zu.Output();
        ASSERT_TRUE(zu.Await("zu> ")) << shell << "\n" << zu.Output();
        EXPECT_FALSE(home.AnyFileHolds("MARK'-'UNFILED")) << shell;
        zu.Type("\x1b[A\r");  // Up, Enter
        ASSERT_TRUE(zu.Await("\nMARK-UNFILED")) << shell << "\n" << zu.Output();
        ASSERT_TRUE(zu.Await("zu> ")) << shell << "\n" << zu.Output();
        zu.Type("exit\r");
        ASSERT_TRUE(zu.Wait()) << shell;
        EXPECT_FALSE(home.AnyFileHolds("MARK'-'UNFILED")) << shell;
    }
}

// The session's report of the example: the line with a space before
// it ran, and is in no file and not on Up.
TEST_F(ShellHistoryRulesTest, ASecretWithASpaceBeforeItIsNotKept) {
    WriteHostFile(home_.Home() / ".bashrc", "HISTCONTROL=ignoreboth\n");
    ZuResult result =
        Run("bash", "echo before{Enter} export MYTOKEN2=secret{Enter}echo \"[$MYTOKEN2]\"{Enter}{Up}{Up}{Enter}");
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo before", " export MYTOKEN2=secret",
                                                         "echo \\\"[$MYTOKEN2]\\\"", "echo before"}))
        << result.out;
    EXPECT_NE(result.out.find("[secret]"), std::string::npos) << result.out;
    EXPECT_FALSE(home_.AnyFileHolds("MYTOKEN2=secret"));
}

// Four sessions at once, 200 commands each: the history holds every line of
// every session once, in its session's order.
TEST_F(ShellHistoryRulesTest, FourSessionsAtOnceLoseNoLine) {
    constexpr int Sessions = 4, Commands = 200;
    std::vector<std::thread> runs;
    std::vector<ZuResult> results(Sessions);
    for (int k = 0; k < Sessions; ++k) {
        runs.emplace_back([&, k] {
            std::string keys;
            for (int i = 0; i < Commands; ++i) keys += ": s" + std::to_string(k) + "-" + std::to_string(i) + "{Enter}";
            results[static_cast<std::size_t>(k)] = Run("bash", keys);
        });
    }
    for (std::thread& run : runs) run.join();
    std::vector<std::string> records = Records(HistoryFile());
    EXPECT_EQ(records.size(), static_cast<std::size_t>(Sessions * Commands));
    for (int k = 0; k < Sessions; ++k) {
        EXPECT_EQ(results[static_cast<std::size_t>(k)].Inputs().size(), static_cast<std::size_t>(Commands));
        std::vector<std::string> own;
        std::string prefix = ": s" + std::to_string(k) + "-";
        std::copy_if(records.begin(), records.end(), std::back_inserter(own),
                     [&](const std::string& r) { return r.starts_with(prefix); });
        ASSERT_EQ(own.size(), static_cast<std::size_t>(Commands)) << k;
        for (int i = 0; i < Commands; ++i) EXPECT_EQ(own[static_cast<std::size_t>(i)], prefix + std::to_string(i));
    }
}

// Two terminals at once: each finds the other's line with Ctrl-R while both
// run, and the history keeps both lines whoever ends first.
TEST_F(ShellHistoryRulesTest, TwoSessionsSeeAndKeepEachOthersLines) {
    WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n");
    PtyZu first({"--shell", "bash"});
    ASSERT_TRUE(first.Await("zu> ")) << first.Output();
    first.Type("echo HA-one\r");
    ASSERT_TRUE(first.Await("\nHA-one")) << first.Output();
    ASSERT_TRUE(first.Await("zu> ")) << first.Output();
    ZuResult second = Run("bash", "echo HB-two{Enter}{Ctrl-R}HA-{Enter}");
    EXPECT_EQ(second.Inputs(), (std::vector<std::string>{"echo HB-two", "echo HA-one"})) << second.out;
    first.Type("\x12HB-\r");
    ASSERT_TRUE(first.Await("\nHB-two")) << first.Output();
    ASSERT_TRUE(first.Await("zu> ")) << first.Output();
    first.Type("exit\r");
    ASSERT_TRUE(first.Wait());
    EXPECT_EQ(Records(HistoryFile()),
              (std::vector<std::string>{"echo HA-one", "echo HB-two", "echo HA-one", "echo HB-two", "exit"}));
}

// Up brings a command of several lines back whole, its newlines shown, and
// Enter hands the same text over; each run of it is one entry in the file.
TEST_F(ShellHistoryRulesTest, ACommandOfSeveralLinesIsOneEntry) {
    struct Case {
        const char* shell;
        const char* lines;
        const char* entry;  // as the report escapes it
        const char* output;
    };
    const char* loop = "for i in 1 2; do{Enter}echo i=$i{Enter}done{Enter}";
    const char* hereDocument = "tr a-z A-Z <<EOF{Enter}hello{Enter}EOF{Enter}";
    const Case cases[] = {
        {"bash", loop, "for i in 1 2; do echo i=$i; done", "i=2"},
        {"bash", hereDocument, "tr a-z A-Z <<EOF\\x0Ahello\\x0AEOF", "HELLO"},
        {"zsh", loop, "for i in 1 2; do\\x0Aecho i=$i\\x0Adone", "i=2"},
        {"zsh", hereDocument, "tr a-z A-Z <<EOF\\x0Ahello\\x0AEOF", "HELLO"},
        {"dash", loop, "for i in 1 2; do\\x0Aecho i=$i\\x0Adone", "i=2"},
        {"mksh", loop, "for i in 1 2; do\\x0Aecho i=$i\\x0Adone", "i=2"},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        WriteHostFile(home.Home() / ".zshrc", "HISTFILE=~/.zsh_history\nSAVEHIST=100\n");
        ZuResult result =
            RunZu({"--shell", c.shell, "--keys", std::string(c.lines) + "echo between{Enter}{Up}{Up}{Enter}"});
        std::vector<std::string> inputs = result.Inputs();
        ASSERT_EQ(inputs.size(), 5u) << c.shell << "\n" << result.out;
        EXPECT_EQ(inputs.back(), c.entry) << c.shell << "\n" << result.out;
        auto rows = result.Rows();
        // The second run's output follows the second prompts the newlines bring.
        EXPECT_EQ(std::ranges::count_if(rows, [&](const std::string& row) { return row.ends_with(c.output); }), 2)
            << c.shell << "\n"
            << result.out;
        std::vector<std::string> records = Records(home.Home() / ".local" / "share" / "zu" / "shell_history");
        EXPECT_EQ(records.size(), 3u) << c.shell << "\n" << ReadHostFile(home.Home() / ".local/share/zu/shell_history");
    }
}

// At the shell's second prompt Up walks the shell's history, and the lines
// typed there go into the entry of the line they continue.
TEST_F(ShellHistoryRulesTest, TheSecondPromptWalksTheShellsHistory) {
    for (const char* shell : {"bash", "dash"}) {
        ShellHome home;
        ZuResult result =
            RunZu({"--shell", shell, "--keys", "echo one{Enter}for i in 1; do{Enter}{Up}{Enter}done{Enter}"});
        EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo one", "for i in 1; do", "echo one", "done"}))
            << shell << "\n"
            << result.out;
        std::vector<std::string> records = Records(home.Home() / ".local" / "share" / "zu" / "shell_history");
        ASSERT_EQ(records.size(), 2u) << shell;
        EXPECT_TRUE(records[1].starts_with("for i in 1; do")) << shell << ": " << records[1];
    }
}

}  // namespace
}  // namespace zu::e2e
