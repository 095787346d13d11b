// The learning correction in front of real shells, headless: a command the
// shell did not find, the dialog at the next prompt, what is learnt and
// kept in the dictionary file, and the meta-commands.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

// Tall enough that nothing of a session scrolls away.
const std::vector<std::string> TallScreen{"--size", "100x80"};

ZuResult RunShell(const std::string& shell, const std::string& keys, std::vector<std::string> extra = TallScreen) {
    std::vector<std::string> arguments{"--shell", shell, "--keys", keys};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunZu(arguments);
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string Question(const std::string& word, const std::string& shell) {
    return "I don't understand \"" + word + "\": " + shell + " has no such command.";
}
std::string Think(const std::string& suggestion, const std::string& word) {
    return "I think you meant to say \"" + suggestion + "\" instead of \"" + word + "\",";
}
std::string Sure(const std::string& suggestion, const std::string& word) {
    return "I'm sure you meant to say \"" + suggestion + "\" instead of \"" + word + "\".";
}

class ShellCorrectionTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!Installed(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
    }
    fs::path Dictionary() const { return home_.Home() / ".local" / "share" / "zu" / "shell.zu"; }
    ShellHome home_;
};

// With the default epsilon of 3: asked, then proposed in two tones, then
// corrected silently after the shell's message, then corrected before the
// shell ever sees the word. Each corrected line is handed over whole.
TEST_P(ShellCorrectionTest, ATypoGrowsFromAskingToSilentCorrection) {
    const std::string& shell = GetParam();
    ZuResult r = RunShell(shell,
                          "xyzzyq a{Enter}echo{Enter}"
                          "xyzzyq b{Enter}{Enter}"
                          "xyzzyq c{Enter}{Enter}"
                          "xyzzyq d{Enter}"
                          "xyzzyq e{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"xyzzyq a", "echo a", "xyzzyq b", "echo b", "xyzzyq c", "echo c",
                                                    "xyzzyq d", "echo d", "echo e"}))
        << r.out;
    EXPECT_EQ(Occurrences(r.out, Question("xyzzyq", shell)), 1) << r.out;
    EXPECT_EQ(Occurrences(r.out, Think("echo", "xyzzyq")), 1) << r.out;
    EXPECT_EQ(Occurrences(r.out, Sure("echo", "xyzzyq")), 1) << r.out;
    EXPECT_EQ(Occurrences(r.out, "I assume"), 0) << r.out;
    for (const char* row : {"\na\n", "\nb\n", "\nc\n", "\nd\n", "\ne\n"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row;
    // Once learnt for certain, the word is counted no more: the file says so.
    EXPECT_NE(ReadHostFile(Dictionary()).find("   1   3 xyzzyq\r\n"), std::string::npos) << ReadHostFile(Dictionary());
}

// Words keep their case and match only in it; the rest of the line goes
// on exactly as typed.
TEST_P(ShellCorrectionTest, WordsKeepTheirCaseAndMatchExactly) {
    ZuResult r = RunShell(GetParam(),
                          "zu:learn Ecoh = echo{Enter}"
                          "Ecoh Hello World{Enter}"
                          "ECOH Up{Enter}{Esc}"
                          "zu:list{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"echo Hello World", "ECOH Up"})) << r.out;
    EXPECT_NE(r.out.find("ZU: I understand \"Ecoh\" now means \"echo\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n    Ecoh is echo\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\xe2\x95\x90\xe2\x95\x90 ZU:Words Listing \xe2\x95\x90"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nHello World\n"), std::string::npos) << r.out;
    const std::string file = ReadHostFile(Dictionary());
    EXPECT_NE(file.find(" Ecoh\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" echo\r\n"), std::string::npos) << file;
}

// A reply is one command word: what could make a learnt word run more than
// a command (redirections, pipes, separators, what the shell
// expands into other words) is refused with a hint, and an empty reply to
// the question asks again; Ctrl-X erases the whole reply. A zu: word is
// zu's own and no command for the shell either. Esc leaves the
// dialog without learning and gives a fresh prompt. zu:learn takes no
// other word either.
TEST_P(ShellCorrectionTest, RepliesAreOneCommandWord) {
    ZuResult r = RunShell(
        GetParam(),
        "xyzzyq 1{Enter}echo>f{Enter}echo|cat{Enter}a;b{Enter}{{}rm,-rf,x}{Enter}r*{Enter}!!{Enter}"
        "zu:save{Enter}"
        "abcdefghijklmnopqrstuvwxyz{Enter}{Enter}junk{Ctrl-X}echo{Enter}"
        "qqzzyx 2{Enter}{Esc}echo fresh{Enter}"
        "qqzzyx 3{Enter}{Esc}zu:learn qqzzyx = rm -rf x{Enter}zu:learn qqzzyx = >f{Enter}zu:learn qqzzyx = ZU:save{Enter}"
        "zu:list{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"xyzzyq 1", "echo 1", "qqzzyx 2", "echo fresh", "qqzzyx 3"}))
        << r.out;
    EXPECT_EQ(Occurrences(r.out, "A single command word, please (no spaces, redirections or pipes): "), 7) << r.out;
    EXPECT_EQ(Occurrences(r.out, "ZU: Word two must be one command word (no spaces, redirections or pipes)."), 3)
        << r.out;
    EXPECT_EQ(Occurrences(r.out, "A word of at most 24 characters, please: "), 1) << r.out;
    EXPECT_EQ(Occurrences(r.out, Question("qqzzyx", GetParam())), 2) << r.out;  // Esc learnt nothing
    const std::string file = ReadHostFile(Dictionary());
    // echo is a command the shell finds: it is neither translated nor counted.
    EXPECT_NE(file.find("exit\r\n2\r\n   0   0 echo\r\n   1   0 xyzzyq\r\n"), std::string::npos) << file;
}

// A word that stands for more than a command in a file made by hand is not
// run unasked: the line goes to the shell as typed, and the dialog asks.
TEST_P(ShellCorrectionTest, AFileMadeByHandRunsNoLineUnasked) {
    std::string file = "3\r\n";
    for (int i = 0; i < 10; ++i) file += "\r\n";
    file += "2\r\n   0   0 echo made >x\r\n   1   4 xyzzyq\r\n";
    for (int i = 0; i < 20; ++i) file += "\r\n";
    file += "1\r\n1\r\n1\r\n";
    fs::create_directories(Dictionary().parent_path());
    WriteHostFile(Dictionary(), file);
    ZuResult r = RunShell(GetParam(), "cd{Enter}xyzzyq{Enter}{Esc}ls x{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"cd", "xyzzyq", "ls x"})) << r.out;
    EXPECT_NE(r.out.find("I assume you meant to say \"echo made >x\" instead of \"xyzzyq.\""), std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(home_.Home() / "x"));
}

// zu:list shows a stored word's control bytes as the line editor does; the
// terminal never runs them.
TEST(ShellListTest, ControlBytesOfAWordAreShownNotRun) {
    ShellHome home;
    std::string file = "3\r\n";
    for (int i = 0; i < 10; ++i) file += "\r\n";
    file += "2\r\n   0   0 echo\r\n   1   0 x\x1b[2J\x1b]0;owned\x07y\r\n";
    for (int i = 0; i < 20; ++i) file += "\r\n";
    file += "1\r\n1\r\n1\r\n";
    fs::path dictionary = home.Home() / ".local" / "share" / "zu" / "shell.zu";
    fs::create_directories(dictionary.parent_path());
    WriteHostFile(dictionary, file);
    ZuResult r = RunShell("bash", "echo before{Enter}zu:list{Enter}");
    EXPECT_NE(r.out.find("x^[[2J^[]0;owned^Gy"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nbefore\n"), std::string::npos) << r.out;
}

// Not a misspelling: a command that was found but cannot run (126), and a
// word the shell did not find elsewhere than at the command word.
TEST_P(ShellCorrectionTest, OnlyAMissingCommandWordIsAFailure) {
    ZuResult r = RunShell(GetParam(),
                          "cd; printf 'x' >plain; chmod -x plain{Enter}./plain{Enter}"
                          "echo | xyzzyq{Enter}"
                          "echo done{Enter}");
    EXPECT_EQ(r.Inputs().back(), "echo done") << r.out;
    EXPECT_EQ(r.out.find("I don't understand"), std::string::npos) << r.out;
}

// Meta-commands are answered by zu in any case of the prefix and never
// reach the shell; the dictionary is saved by zu:save and when the shell ends.
// The screen cleared before the prompt (as clear does) stays with its prompt
// when that is drawn again below zu's answers.
TEST_P(ShellCorrectionTest, MetaCommandsNeverReachTheShell) {
    ZuResult r = RunShell(GetParam(),
                          "printf '\\033[H\\033[2J'{Enter}zu:learn gti = git{Enter}ZU:Epsilon = 5{Enter}Zu:macro F2 = "
                          "ls -la{Enter}zu:bogus{Enter}"
                          "zu:forget gti{Enter}zu:save{Enter}exit{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"printf '\\\\033[H\\\\033[2J'", "exit"})) << r.out;
    for (const char* text : {"ZU: I understand \"gti\" now means \"git\"", "ZU: Epsilon changed to 5",
                             "ZU: F2 macro is now \"ls -la\"", "Improper communications syntax.  Use",
                             "ZU: \"gti\" has been forgotten.", "ZU: Saving your dictionary to \"shell.zu\""})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    // The answer on the row below the line, as in the virtual PC.
    EXPECT_NE(r.out.find("zu:save\nZU: Saving your dictionary to \"shell.zu\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.End(), "-- exited 0");
    const std::string file = ReadHostFile(Dictionary());
    EXPECT_TRUE(file.starts_with("5\r\n\r\nls -la\r\n")) << file;
    EXPECT_EQ(file.find("   4 gti\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("   0   4 git\r\n"), std::string::npos) << file;
}

// The first time a word fails, the nearest command the shell knows is
// proposed (a swap of neighbours is one edit); Enter takes and teaches it,
// so the next failure proposes it from what was learnt. Nothing is guessed
// for a word far from every command, or between two equally near ones.
TEST_P(ShellCorrectionTest, TheFirstGuessIsTheNearestKnownCommand) {
    ZuResult r = RunShell(GetParam(),
                          "cd; mkdir bin; printf '#!/bin/sh\\necho ran\\n' >bin/zuxa; cp bin/zuxa bin/zuxb; "
                          "chmod +x bin/zuxa bin/zuxb; PATH=$HOME/bin:$PATH{Enter}"
                          "ehco guessed{Enter}{Enter}"
                          "ehco again{Enter}{Enter}"
                          "zuxc{Enter}{Esc}");
    std::vector<std::string> inputs = r.Inputs();
    ASSERT_FALSE(inputs.empty()) << r.out;
    inputs.erase(inputs.begin());
    EXPECT_EQ(inputs, (std::vector<std::string>{"ehco guessed", "echo guessed", "ehco again", "echo again", "zuxc"}))
        << r.out;
    EXPECT_EQ(Occurrences(r.out, Think("echo", "ehco")), 2) << r.out;
    EXPECT_EQ(Occurrences(r.out, Question("zuxc", GetParam())), 1) << r.out;
    EXPECT_NE(ReadHostFile(Dictionary()).find("   1   1 ehco\r\n"), std::string::npos) << ReadHostFile(Dictionary());
}

// A whole line at the question is the user moving on: nothing is learnt and
// the line goes to the shell as typed; when its command word is one the
// shell finds, near the failed one, it is the answer. Ctrl-C leaves as Esc.
TEST_P(ShellCorrectionTest, ALineAtTheQuestionIsTheNextCommand) {
    ZuResult r = RunShell(GetParam(),
                          "mkae all{Enter}grep -c x /dev/null{Enter}"
                          "ehco one{Enter}echo one{Enter}"
                          "xyzzyq 2{Enter}{Ctrl-C}echo after{Enter}"
                          "zu:list{Enter}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"mkae all", "grep -c x /dev/null", "ehco one", "echo one",
                                                    "xyzzyq 2", "echo after"}))
        << r.out;
    EXPECT_EQ(Occurrences(r.out, "A single command word, please"), 0) << r.out;
    EXPECT_NE(r.out.find("\n0\n"), std::string::npos) << r.out;
    const std::string file = ReadHostFile(Dictionary());
    EXPECT_NE(file.find("   1   0 ehco\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find(" mkae\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find(" xyzzyq\r\n"), std::string::npos) << file;
}

// A proposal left with Esc counts the word's uses from 0 again: refused
// twice, the fourth time is still a question, never silent.
TEST_P(ShellCorrectionTest, AProposalRefusedNeverBecomesSilent) {
    ZuResult r = RunShell(GetParam(),
                          "whomai{Enter}{Enter}"
                          "whomai{Enter}{Esc}"
                          "whomai{Enter}{Esc}"
                          "whomai{Enter}{Esc}");
    EXPECT_EQ(r.Inputs(), (std::vector<std::string>{"whomai", "whoami", "whomai", "whomai", "whomai"})) << r.out;
    EXPECT_EQ(Occurrences(r.out, Think("whoami", "whomai")), 4) << r.out;
}

// A misspelling learnt before a command of that name existed no longer
// hides it once the shell finds it.
TEST_P(ShellCorrectionTest, ALearntWordNeverHidesACommand) {
    ZuResult r = RunShell(GetParam(),
                          "zu:learn zuxq = echo{Enter}zuxq first{Enter}"
                          "cd; mkdir -p bin; printf '#!/bin/sh\\necho ran \"$@\"\\n' >bin/zuxq; chmod +x bin/zuxq; "
                          "PATH=$HOME/bin:$PATH{Enter}"
                          "zuxq second{Enter}");
    std::vector<std::string> inputs = r.Inputs();
    ASSERT_EQ(inputs.size(), 3u) << r.out;
    EXPECT_EQ(inputs[0], "echo first");
    EXPECT_EQ(inputs[2], "zuxq second");
    EXPECT_NE(r.out.find("\nran second\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellCorrectionTest, ::testing::Values("bash", "zsh", "dash"));

// A not-found handler of the user's own still runs, and its status decides:
// one that reports 127 is a failure, one that handles the word is none.
TEST(ShellHookTest, TheUsersNotFoundHandlerRunsFirst) {
    struct Case {
        const char* shell;
        const char* file;
        const char* handler;
    } cases[] = {
        {"bash", ".bashrc",
         "command_not_found_handle() { echo \"mine: $1\"; [ \"$1\" = handled ] && return 0; return 127; }\n"},
        {"zsh", ".zshrc",
         "command_not_found_handler() { echo \"mine: $1\"; [[ $1 == handled ]] && return 0; return 127 }\n"},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        WriteHostFile(home.Home() / c.file, c.handler);
        ZuResult r = RunShell(c.shell, "handled{Enter}echo between{Enter}xyzzyq{Enter}{Esc}");
        EXPECT_NE(r.out.find("mine: handled"), std::string::npos) << c.shell << "\n" << r.out;
        EXPECT_NE(r.out.find("mine: xyzzyq"), std::string::npos) << c.shell << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, "I don't understand"), 1) << c.shell << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, Question("xyzzyq", c.shell)), 1) << c.shell << "\n" << r.out;
        EXPECT_EQ(r.out.find("command not found"), std::string::npos) << c.shell << "\n" << r.out;
    }
}

// The file is kept where the data folder is, in the virtual PC's layout; a
// run that changes nothing writes back the very bytes it read, and a first
// parameter names another file. Default.ZU is never made.
TEST(ShellDictionaryTest, TheFileLoadsBackToItself) {
    ShellHome home;
    fs::path data = home.Home() / "data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ZuResult first = RunShell("bash", "zu:learn Rscirpt = Rscript{Enter}zu:macro F1 = make -j4{Enter}");
    fs::path file = data / "zu" / "shell.zu";
    const std::string bytes = ReadHostFile(file);
    EXPECT_NE(bytes.find("   2   4 Rscirpt\r\n"), std::string::npos) << bytes;
    ZuResult second = RunShell("bash", "");
    EXPECT_EQ(ReadHostFile(file), bytes);

    ZuResult named = RunShell("bash", "zu:learn sl = ls{Enter}zu:switch new.zu{Enter}", {"work.zu"});
    EXPECT_NE(ReadHostFile(data / "zu" / "work.zu").find(" sl\r\n"), std::string::npos);
    // A file made for a SWITCH starts as shell.zu did, with the shell's macros.
    EXPECT_TRUE(ReadHostFile(data / "zu" / "new.zu")
                    .starts_with("3\r\n\r\n\r\n\r\n\r\nzu:list\r\nzu:save\r\nls\r\ncd /\r\nls -l\r\nexit\r\n0\r\n"))
        << ReadHostFile(data / "zu" / "new.zu");
    fs::path elsewhere = home.Home() / "elsewhere.zu";
    ZuResult path = RunShell("bash", "zu:learn sl = ls{Enter}", {elsewhere.string()});
    EXPECT_NE(ReadHostFile(elsewhere).find(" sl\r\n"), std::string::npos);
    EXPECT_EQ(ReadHostFile(file), bytes);
    for (const fs::path& f : home.Files()) EXPECT_NE(f.filename(), "Default.ZU") << f;
}

// Lines a secret was typed into are in no file, the dictionary included.
TEST(ShellDictionaryTest, ASecretReadDuringTheSessionIsInNoFile) {
    struct Case {
        const char* shell;
        const char* read;  // reads P without echo
    } cases[] = {
        {"bash", "read -s -p 'pw: ' P"},
        {"zsh", "read -s P"},
        {"dash", "stty -echo; read P; stty echo"},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        ZuResult r = RunShell(c.shell, std::string("xyzzyq{Enter}echo{Enter}") + c.read +
                                           "; echo \"n=${{}#P}\"{Enter}hunter2secret{Enter}exit{Enter}");
        EXPECT_NE(r.out.find("n=13"), std::string::npos) << c.shell << "\n" << r.out;
        EXPECT_EQ(r.out.find("hunter2"), std::string::npos) << c.shell << "\n" << r.out;
        EXPECT_TRUE(home.AnyFileHolds("xyzzyq")) << c.shell << ": the dictionary was written";
        EXPECT_FALSE(home.AnyFileHolds("hunter2")) << c.shell;
    }
}

}  // namespace
}  // namespace zu::e2e
