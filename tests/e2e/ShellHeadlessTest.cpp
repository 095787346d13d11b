// The shell mode headless: real shells on a pty, keys from a script, the
// screen model's rows in the report.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

ZuResult RunShell(const std::string& shell, const std::string& keys, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments{"--shell", shell, "--keys", keys};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunZu(arguments);
}

bool ShowsRow(const ZuResult& result, const std::string& row) {
    auto rows = result.Rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class ShellHeadlessTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!Installed(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
    }
    ShellHome home_;
};

// The editor's keys, and the line the shell then runs: the input line as
// handed over, and the shell's output of it below.
TEST_P(ShellHeadlessTest, TheEditorsKeysMakeTheLineTheShellRuns) {
    struct Case {
        const char* keys;
        const char* line;    // as the report escapes it
        const char* output;  // a row the shell prints for it
    } cases[] = {
        {"echo abc{Left}{Left}X{Enter}", "echo aXbc", "aXbc"},
        {"echo abc{Home}{Del}{Del}{Del}{Del}{Del}printf '<%s>\\n' {Enter}", "printf '<%s>\\\\n' abc", "<abc>"},
        {"echo abcdef{Left}{Left}{Left}{Ctrl-End}{Bksp}Z{Enter}", "echo abZ", "abZ"},
        {"echo one{Ctrl-Y}echo two{Enter}", "echo two", "two"},
        {"echo abc{Home}{Ins}ECHO{Ins}{End}.{Enter}", "ECHO abc.", ""},
        {"echo w\xc3\xb6rld \xe6\x97\xa5\xe6\x9c\xac{Left}{Left}{Left}!{Enter}", "echo w\\xC3\\xB6rld! \\xE6\\x97\\xA5\\xE6\\x9C\\xAC",
         "w\xc3\xb6rld! \xe6\x97\xa5\xe6\x9c\xac"},
    };
    for (const Case& c : cases) {
        ZuResult result = RunShell(GetParam(), c.keys);
        EXPECT_EQ(result.Inputs(), std::vector<std::string>{c.line}) << c.keys << "\n" << result.out;
        if (*c.output != '\0') {
            EXPECT_TRUE(ShowsRow(result, c.output)) << c.keys << "\n" << result.out;
        }
        EXPECT_EQ(result.End(), "-- running") << c.keys;
        EXPECT_EQ(result.status, 0) << c.keys;
    }
}

TEST_P(ShellHeadlessTest, HistoryLinesComeBackWithUp) {
    ZuResult result = RunShell(GetParam(), "echo first{Enter}echo second{Enter}{Up}{Up}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}last{Enter}");
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo first", "echo second", "echo last"})) << result.out;
    EXPECT_TRUE(ShowsRow(result, "last"));
}

TEST_P(ShellHeadlessTest, TheShellsStatusIsZusStatus) {
    ZuResult result = RunShell(GetParam(), "false{Enter}exit 7{Enter}");
    EXPECT_EQ(result.End(), "-- exited 7") << result.out;
    EXPECT_EQ(result.status, 7);
}

// Ctrl-C drops the line, Ctrl-Z does nothing at the prompt, Ctrl-D on an
// empty line ends the shell as its own end-of-file would.
TEST_P(ShellHeadlessTest, ControlKeysAtThePrompt) {
    ZuResult result = RunShell(GetParam(), "echo dropped{Ctrl-C}echo kept{Ctrl-Z}{Enter}{Ctrl-D}");
    EXPECT_EQ(result.Inputs(), std::vector<std::string>{"echo kept"}) << result.out;
    EXPECT_TRUE(ShowsRow(result, "kept"));
    EXPECT_FALSE(ShowsRow(result, "dropped"));
    EXPECT_EQ(result.End(), "-- exited 0") << result.out;
}

// Continuation lines and a here-document are read at the shell's second
// prompt; each is served as a line of its own.
TEST_P(ShellHeadlessTest, ContinuationLinesAreServed) {
    ZuResult result = RunShell(GetParam(), "for i in 1 2{Enter}do echo n$i{Enter}done{Enter}cat <<EOF{Enter}here doc{Enter}EOF{Enter}");
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"for i in 1 2", "do echo n$i", "done", "cat <<EOF", "here doc", "EOF"}))
        << result.out;
    EXPECT_TRUE(ShowsRow(result, "n1") && ShowsRow(result, "n2") && ShowsRow(result, "here doc")) << result.out;
}

// A password read takes the keys as typed: nothing of them is handed over as
// a line, shown, or written to a file.
TEST_P(ShellHeadlessTest, ASecretIsKeptNowhere) {
    std::string read = GetParam() == "bash" ? "read -s -p 'pw: ' P" : "stty -echo; read P; stty echo";
    ZuResult result = RunShell(GetParam(), read + "; echo; echo \"got ${{}#P}\"{Enter}hunter2secret{Enter}echo done{Enter}");
    EXPECT_EQ(result.Inputs().size(), 2u) << result.out;
    EXPECT_TRUE(ShowsRow(result, "got 13")) << result.out;
    EXPECT_EQ(result.out.find("hunter2"), std::string::npos) << result.out;
    EXPECT_FALSE(home_.AnyFileHolds("hunter2"));
    EXPECT_TRUE(home_.AnyFileHolds("echo done"));  // the history was written
}

TEST_P(ShellHeadlessTest, StartupFilesAreGoneAndTheUsersUnchanged) {
    ZuResult result = RunShell(GetParam(), "echo ok{Enter}exit{Enter}");
    EXPECT_EQ(result.End(), "-- exited 0") << result.out;
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(home_.Temporary(), ec)) << "zu's start-up files were left behind";
    EXPECT_EQ(result.out.find("133;"), std::string::npos) << "a prompt mark reached the screen";
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellHeadlessTest, ::testing::Values("bash", "dash"));

// Each shell's start-up file sources the user's usual one.
TEST(ShellStartupTest, TheUsersStartupFileRuns) {
    struct Case {
        const char* shell;
        const char* file;     // under HOME
        const char* setting;  // the environment variable naming it, if any
    } cases[] = {
        {"bash", ".bashrc", nullptr},
        {"zsh", "zdot/.zshrc", "ZDOTDIR"},
        {"zsh", ".zshrc", nullptr},
        {"mksh", ".mkshrc", nullptr},
        {"dash", "dash.env", "ENV"},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        std::filesystem::path file = home.Home() / c.file;
        std::filesystem::create_directories(file.parent_path());
        const std::string text = "ZU_USER_FILE=read\n";
        WriteHostFile(file, text);
        if (c.setting != nullptr) {
            std::string value = std::string(c.setting) == "ENV" ? file.string() : file.parent_path().string();
            setenv(c.setting, value.c_str(), 1);
        }
        ZuResult result = RunShell(c.shell, "echo \"rc=$ZU_USER_FILE\"{Enter}");
        EXPECT_TRUE(ShowsRow(result, "rc=read")) << c.shell << " " << c.file << "\n" << result.out;
        EXPECT_EQ(ReadHostFile(file), text) << c.shell;
    }
}

// zsh and mksh as users start them, prompts marked and served.
TEST(ShellStartupTest, ZshAndMkshServeTheirLines) {
    for (const char* shell : {"zsh", "mksh"}) {
        if (!Installed(shell)) continue;
        ShellHome home;
        ZuResult result = RunShell(shell, "echo abc{Left}X{Enter}exit 4{Enter}");
        EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo abXc", "exit 4"})) << shell << "\n" << result.out;
        EXPECT_TRUE(ShowsRow(result, "abXc")) << shell;
        EXPECT_EQ(result.status, 4) << shell;
    }
}

TEST(ShellCommandTest, AnyProgramThatReadsLines) {
    ShellHome home;
    ZuResult result = RunZu({"--keys", "hello{Home}X{Enter}{Ctrl-D}", "--", "cat"});
    EXPECT_EQ(result.Inputs(), std::vector<std::string>{"Xhello"}) << result.out;
    EXPECT_EQ(result.Row(1), "Xhello");
    EXPECT_EQ(result.Row(2), "Xhello");
    EXPECT_EQ(result.End(), "-- exited 0");
}

// A full-screen program gets the keys as typed, each once it waits for one.
TEST(ShellCommandTest, AFullScreenProgramGetsTheKeysAsTyped) {
    if (!Installed("vi")) GTEST_SKIP() << "vi is not installed";
    ShellHome home;
    std::string file = (home.Home() / "note.txt").string();
    ZuResult result = RunShell("bash", "vi " + file + "{Enter}ihello from vi{Esc}:wq{Enter}cat " + file + "{Enter}");
    EXPECT_EQ(ReadHostFile(file), "hello from vi\n") << result.out;
    EXPECT_TRUE(ShowsRow(result, "hello from vi")) << result.out;
}

TEST(ShellCommandTest, TheSizeOption) {
    ShellHome home;
    ZuResult result = RunShell("bash", "stty size{Enter}", {"--size", "50x12"});
    EXPECT_EQ(result.Lines().size(), 12u + 3u) << result.out;
    EXPECT_NE(result.out.find("\n12 50\n"), std::string::npos) << result.out;
}

TEST(ShellCommandTest, MistakesInTheOptions) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--shell", "bash", "--size", "80"}, "--size needs COLSxROWS"},
        {{"--size", "80x25"}, "--size is for the shell mode"},
        {{"--shell", "bash", "--root", "/"}, "are for the virtual PC"},
        {{"--"}, "needs a COMMAND"},
        {{"--shell", "bash", "--", "cat"}, "cannot both be given"},
        {{"--shell", "bash", "--keys", "{Nope}"}, "unknown key name"},
    };
    for (const Case& c : cases) {
        ZuResult result = RunZu(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(ShellCommandTest, AProgramThatCannotStart) {
    ShellHome home;
    ZuResult result = RunZu({"--keys", "", "--", "no-such-program-zu"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot run \"no-such-program-zu\""), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zu::e2e
