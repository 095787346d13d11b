// The shell mode headless: real shells on a pty, keys from a script, the
// screen model's rows in the report.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ZuChild.hpp"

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
        {"echo one two three{Ctrl-Left}{Ctrl-Left}{Ctrl-T}{Home}{Ctrl-Right}{Right}{Right}X{End}!{Enter}",
         "echo onXe  three!", "onXe three!"},
        {"echo ab{Home}{Right}{Right}{Right}{Right}{Right}{Ins}Z{Left}{Left}{Del}{Enter}", "echoZb", ""},
        {"echo w\xc3\xb6rld \xe6\x97\xa5\xe6\x9c\xac{Left}{Left}{Left}!{Enter}",
         "echo w\\xC3\\xB6rld! \\xE6\\x97\\xA5\\xE6\\x9C\\xAC", "w\xc3\xb6rld! \xe6\x97\xa5\xe6\x9c\xac"},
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
    ZuResult result =
        RunShell(GetParam(), "echo first{Enter}echo second{Enter}{Up}{Up}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}last{Enter}");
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
    ZuResult result = RunShell(
        GetParam(), "for i in 1 2{Enter}do echo n$i{Enter}done{Enter}cat <<EOF{Enter}here doc{Enter}EOF{Enter}");
    EXPECT_EQ(result.Inputs(),
              (std::vector<std::string>{"for i in 1 2", "do echo n$i", "done", "cat <<EOF", "here doc", "EOF"}))
        << result.out;
    EXPECT_TRUE(ShowsRow(result, "n1") && ShowsRow(result, "n2") && ShowsRow(result, "here doc")) << result.out;
}

// A password read takes the keys as typed: nothing of them is handed over as
// a line, shown, or written to a file.
TEST_P(ShellHeadlessTest, ASecretIsKeptNowhere) {
    std::string read = GetParam() == "bash" ? "read -s -p 'pw: ' P" : "stty -echo; read P; stty echo";
    ZuResult result =
        RunShell(GetParam(), read + "; echo; echo \"got ${{}#P}\"{Enter}hunter2secret{Enter}echo done{Enter}");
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

// A signal that ends zu (a crash among them) leaves no start-up folder.
TEST_P(ShellHeadlessTest, SignalsLeaveNoStartupFolder) {
    auto startupFolders = [this] {
        int found = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(home_.Temporary(), ec))
            found += entry.path().filename().string().starts_with("zu-shell-");
        return found;
    };
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        if (sig == SIGSEGV && SanitizedBuild()) continue;  // the sanitizer takes a crash for its report
        ChildRun run;
        run.command = {ZuBinary().string(), "--shell", GetParam(), "--keys", "sleep 30{Enter}"};
        auto started = std::chrono::steady_clock::now();
        bool sent = false;
        run.watch = [&](int pid) {
            if (!sent && startupFolders() == 1 &&
                std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500)) {
                sent = true;
                kill(pid, sig);
            }
        };
        ChildResult result = RunChild(run);
        EXPECT_EQ(result.signal, sig) << sigabbrev_np(sig) << " " << result.Describe();
        EXPECT_EQ(startupFolders(), 0) << sigabbrev_np(sig);
    }
}

// The kernel keeps 4,095 bytes of a canonical line, newline included, and
// drops the rest without a word: a longer line is refused whole and stays on
// the editor to be shortened.
TEST_P(ShellHeadlessTest, ALineTooLongForTheTerminalIsRefused) {
    auto count = [](std::size_t a) { return "printf %s " + std::string(a, 'a') + " | wc -c"; };
    std::string longest = count(4076);
    ASSERT_EQ(longest.size(), 4094u);
    ZuResult result = RunShell(GetParam(), longest + "{Enter}" + count(4077) + "{Enter}{Ctrl-Y}echo after{Enter}",
                               {"--size", "200x60"});
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{longest, "echo after"})) << result.out;
    EXPECT_NE(result.out.find("\n4076\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("zu: a line of 4,095 bytes or more is more than the terminal takes; it was not run."),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nafter\n"), std::string::npos) << result.out;

    // Taller than the screen, with the cursor at its end: the message stays in sight.
    result = RunShell(GetParam(), count(4077) + "{Enter}");
    EXPECT_TRUE(result.Inputs().empty()) << result.out;
    EXPECT_NE(result.out.find("zu: a line of 4,095 bytes or more"), std::string::npos) << result.out;
}

// The same at the prompt zu draws again after a meta-command.
TEST_P(ShellHeadlessTest, ALineTooLongAfterAMetaCommandIsRefused) {
    std::string tooLong = "printf %s " + std::string(4077, 'a') + " | wc -c";
    ZuResult result =
        RunShell(GetParam(), "zu:list{Enter}" + tooLong + "{Enter}{Ctrl-Y}echo after{Enter}", {"--size", "200x60"});
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"echo after"})) << result.out.substr(0, 2000);
    EXPECT_NE(result.out.find("zu: a line of 4,095 bytes or more"), std::string::npos) << result.out.substr(0, 2000);
}

// A line taller than the screen scrolls its prompt away; Home brings the
// line's start and the prompt's row back into sight.
TEST_P(ShellHeadlessTest, HomeOnATallLineShowsThePromptAgain) {
    ZuResult result = RunShell(GetParam(), "echo " + std::string(3000, 'a') + "{Home}");
    std::string first = result.Rows().at(0);
    EXPECT_NE(first.find("echo aaa"), std::string::npos) << result.out;
    EXPECT_NE(first.front(), ' ') << result.out;
    EXPECT_EQ(result.Cursor(), "1," + std::to_string(first.find("echo") + 1) + " line") << result.out;
}

// Ctrl-L clears the screen and draws the prompt (bash's here of two rows)
// and the line again at its top, the cursor where it was in the line.
TEST_P(ShellHeadlessTest, CtrlLClearsTheScreenAndKeepsTheLine) {
    WriteHostFile(home_.Home() / ".bashrc", "PS1='top\\n$ '\n");
    ZuResult result = RunShell(GetParam(), "echo one{Enter}echo two three{Left}{Left}{Ctrl-L}X");
    const std::vector<std::string> rows = result.Rows();
    const std::size_t lineRow = GetParam() == "bash" ? 1 : 0;
    ASSERT_GT(rows.size(), lineRow) << result.out;
    if (lineRow == 1) {
        EXPECT_EQ(rows[0], "top") << result.out;
    }
    const std::size_t at = rows[lineRow].find("echo two thrXee");
    ASSERT_NE(at, std::string::npos) << result.out;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "one"), 0) << result.out;
    EXPECT_EQ(result.Cursor(), std::to_string(lineRow + 1) + "," + std::to_string(at + 14) + " line") << result.out;
}

// Control characters on a line (from a paste, here from the history file)
// reach the program as they are: the ones the terminal would act on quoted
// with its literal-next character, and refused where it has none.
TEST_P(ShellHeadlessTest, ControlCharactersReachTheProgramAsText) {
    std::filesystem::path history = home_.Home() / ".local/share/zu/shell_history";
    std::filesystem::create_directories(history.parent_path());
    WriteHostFile(history,
                  "printf %s 'x\ty' | od -An -c\nprintf %s 'a\tb\x03"
                  "c\x7f\x16"
                  "d' | od -An -c\n");
    // With IEXTEN off the terminal has no literal-next: a tab, which it
    // takes as text anyway, still goes.
    ZuResult result = RunShell(GetParam(), "{Up}{Enter}stty -iexten{Enter}{Up}{Up}{Enter}{Up}{Enter}");
    EXPECT_EQ(result.Inputs().size(), 3u) << result.out;
    EXPECT_TRUE(ShowsRow(result, "   a  \\t   b 003   c 177 026   d")) << result.out;
    EXPECT_TRUE(ShowsRow(result, "   x  \\t   y")) << result.out;
    EXPECT_NE(result.out.find("zu: the line holds control characters the terminal cannot pass; it was not run."),
              std::string::npos)
        << result.out;
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellHeadlessTest, ::testing::Values("bash", "dash"));

// Each shell's start-up file sources the user's usual one.
TEST(ShellStartupTest, TheUsersStartupFileRuns) {
    struct Case {
        const char* shell;
        const char* file;     // under HOME
        const char* setting;  // the environment variable naming it, if any
    } cases[] = {
        {"bash", ".bashrc", nullptr}, {"zsh", "zdot/.zshrc", "ZDOTDIR"}, {"zsh", ".zshrc", nullptr},
        {"mksh", ".mkshrc", nullptr}, {"dash", "dash.env", "ENV"},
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

// zu's start-up file reaches the shell through ENV; the shells started from
// it see ENV as the user set it, or none.
TEST(ShellStartupTest, ShellsStartedInsideSeeTheUsersEnv) {
    for (const char* shell : {"dash", "mksh"}) {
        if (!Installed(shell)) continue;
        ShellHome home;
        std::string file = (home.Home() / "env.sh").string();
        WriteHostFile(file, "echo user env read\n");
        ZuResult unset = RunShell(shell, "echo \"ENV=[$ENV]\"{Enter}");
        EXPECT_TRUE(ShowsRow(unset, "ENV=[]")) << shell << "\n" << unset.out;
        setenv("ENV", file.c_str(), 1);
        ZuResult set = RunShell(shell, "echo \"ENV=[$ENV]\"{Enter}dash -i{Enter}");
        EXPECT_TRUE(ShowsRow(set, "ENV=[" + file + "]")) << shell << "\n" << set.out;
        auto rows = set.Rows();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "user env read"), 2) << shell << "\n" << set.out;
    }
}

// A start-up file that starts a shell with its own line editor on: zu
// passes the keys through, and says why once.
TEST(ShellStartupTest, AShellThatEditsItsOwnLinesIsToldOnce) {
    ShellHome home;
    WriteHostFile(home.Home() / ".bashrc", "exec bash --norc\n");
    ZuResult result = RunShell("bash", "echo hi{Enter}echo two{Enter}", {"--size", "200x25"});
    const std::string message =
        "zu: the shell's terminal is raw at its prompt (its own line editor is on, or a program left it so); zu "
        "passes the keys through.";
    auto at = result.out.find(message);
    ASSERT_NE(at, std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(message, at + 1), std::string::npos) << result.out;
    EXPECT_TRUE(ShowsRow(result, "two")) << result.out;
    EXPECT_TRUE(result.Inputs().empty()) << result.out;
}

// zsh and mksh as users start them, prompts marked and served.
TEST(ShellStartupTest, ZshAndMkshServeTheirLines) {
    for (const char* shell : {"zsh", "mksh"}) {
        if (!Installed(shell)) continue;
        ShellHome home;
        // zsh without its editor would throw away the line after an interrupt.
        ZuResult result =
            RunShell(shell, "echo dropped{Ctrl-C}for i in 1{Enter}{Ctrl-C}echo abc{Left}X{Enter}exit 4{Enter}");
        EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"for i in 1", "echo abXc", "exit 4"})) << shell << "\n"
                                                                                                    << result.out;
        EXPECT_TRUE(ShowsRow(result, "abXc")) << shell << "\n" << result.out;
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

// The reader of a pipeline is not its first process, whose name the job's
// process group bears and which may have ended: zu waits for the reader.
TEST(ShellCommandTest, TheReaderOfAPipelineGetsTheKeys) {
    ShellHome home;
    ZuResult result = RunShell("bash", "true | cat </dev/tty{Enter}hello{Enter}{Ctrl-D}echo done{Enter}");
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"true | cat </dev/tty", "hello", "echo done"})) << result.out;
    EXPECT_EQ(result.End(), "-- running") << result.out;
    if (!Installed("less")) return;
    result = RunShell("bash", "seq 200 | less{Enter}qecho done{Enter}");
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"seq 200 | less", "echo done"})) << result.out;
    EXPECT_TRUE(ShowsRow(result, "done")) << result.out;
}

// A locale that is not UTF-8 leaves the terminal's widths as they are: the
// line is still drawn cell for cell as the terminal draws it.
TEST(ShellCommandTest, WideCharactersUnderTheCLocale) {
    ShellHome home;  // puts LC_ALL back
    setenv("LC_ALL", "C", 1);
    ZuResult result = RunShell("dash", "echo \xe6\x97\xa5\xe6\x9c\xacx{Left}Y{Enter}");
    std::string line = "echo \xe6\x97\xa5\xe6\x9c\xacYx";
    EXPECT_EQ(result.Row(1).substr(2), line) << result.out;  // after dash's "# " or "$ "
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
