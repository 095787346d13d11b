// A line holding a secret runs, and is then kept nowhere: not in any file
// zu writes, not on Up, not found by Ctrl-R; unless zu.conf turns the
// filter off. zu.conf is read at start (each wrong line told once) and again
// by zu:settings.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

struct Line {
    const char* text;
    const char* word;  // must be in no file and not found by Ctrl-R when the line is secret
    bool secret;
};

const Line Lines[] = {
    {"export AWS_KEY_ID=AKIAIOSFODNN7EXAMPLE", "IOSFODNN7", true},
    {"git push https://ghp_abcdefghijklmnopqrstuvwxyz0123456789@host/x", "ghp_abcdefghij", true},
    {"curl -H 'Authorization: Bearer sk9xq2wpl7' example", "sk9xq2wpl7", true},
    {"mysql --password hunter2x localhost", "hunter2x", true},
    {"export MYTOKEN2=zq7secretvalue", "zq7secretvalue", true},
    {"echo ordinarywords here", "ordinarywords", false},
};

// The shell's own history file lies outside HOME and TMPDIR: what the shell
// writes is its own business, what zu writes is looked for there.
void WriteStartupFiles(const ShellHome& home, const fs::path& shellHistory) {
    WriteHostFile(home.Home() / ".bashrc", "HISTFILE=" + (shellHistory / "bash").string() + "\n");
    WriteHostFile(home.Home() / ".zshrc", "HISTFILE=" + (shellHistory / "zsh").string() + "\nSAVEHIST=100\n");
}

void WriteSettings(const ShellHome& home, std::string_view text) {
    fs::create_directories(home.Home() / ".config" / "zu");
    WriteHostFile(home.Home() / ".config" / "zu" / "zu.conf", text);
}

void CheckLines(const char* shell, bool filterOn) {
    for (const Line& line : Lines) {
        test::TempFolder shellHistory;  // made first: not in the run's TMPDIR
        ShellHome home;
        WriteStartupFiles(home, shellHistory.path);
        if (!filterOn) WriteSettings(home, "secret-filter = off\n");
        bool keptOut = line.secret && filterOn;
        std::string what = std::string(shell) + ": " + line.text;
        ZuResult result = RunZu({"--shell", shell, "--keys",
                                 std::string("echo before{Enter}") + line.text + "{Enter}{Up}{Enter}{Ctrl-R}" +
                                     line.word + "{Enter}"});
        std::vector<std::string> inputs = result.Inputs();
        ASSERT_GE(inputs.size(), 4u) << what << "\n" << result.out;
        EXPECT_EQ(inputs[1], line.text) << what << "\n" << result.out;  // it ran
        EXPECT_EQ(inputs[2], keptOut ? "echo before" : line.text) << what << "\n" << result.out;
        EXPECT_EQ(inputs[3].find(line.word) != std::string::npos, !keptOut) << what << "\n" << result.out;
        EXPECT_EQ(home.AnyFileHolds(line.word), !keptOut) << what;
    }
}

TEST(ShellSecretsTest, ASecretIsKeptNowhereWithBashAndZsh) {
    for (const char* shell : {"bash", "zsh"})
        if (Installed(shell)) CheckLines(shell, true);
}

TEST(ShellSecretsTest, TheFilterTurnedOffKeepsSecretsAsAnyLine) {
    if (Installed("bash")) CheckLines("bash", false);
}

// A wrong line is told once at start with its file and line; zu:settings
// reads the file again and tells what it now finds.
TEST(ShellSecretsTest, SettingsAreReadAtStartAndByZuSettings) {
    ShellHome home;
    const fs::path conf = home.Home() / ".config" / "zu" / "zu.conf";
    WriteSettings(home, "suggestions = off\nsecret-filter = maybe\n");
    ZuResult result = RunZu({"--shell", "bash", "--keys", "zu:settings{Enter}"});
    const std::string told = conf.string() + ":2: \"maybe\" for secret-filter is not on or off";
    EXPECT_NE(result.err.find("zu: " + told), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(told), result.err.rfind(told)) << result.err;
    EXPECT_NE(result.out.find("ZU: Settings read from \"" + conf.string() + "\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("ZU: " + told.substr(0, 40)), std::string::npos) << result.out;
}

// The help prints the settings and the secret rules from their tables; the
// man page must list the same, line for line.
TEST(ShellSecretsTest, TheManPageListsTheSettingsAndRulesOfTheHelp) {
    std::string manual = ReadHostFile(SourceDir() / "doc" / "zu.1");
    for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
        manual.erase(at, 1);
    // The help's entries, each joined from the rows it was wrapped into.
    std::vector<std::string> entries;
    std::istringstream help(RunZu({"--help"}).out);
    bool inList = false;
    for (std::string line; std::getline(help, line);) {
        if (inList && line.starts_with("    ") && !entries.empty()) {
            entries.back() += " " + line.substr(4);
        } else if (inList && line.starts_with("  ")) {
            entries.push_back(line.substr(2));
        } else {
            inList = line.ends_with("by zu:settings:") || line.ends_with("a secret is:");
        }
    }
    for (const std::string& entry : entries) EXPECT_NE(manual.find("\n" + entry + "\n"), std::string::npos) << entry;
    const std::size_t listed = entries.size();
    EXPECT_GT(listed, 6u);
}

}  // namespace
}  // namespace zu::e2e
