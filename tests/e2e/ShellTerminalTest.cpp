// The shell mode in a real terminal: a detached tmux session typed at with
// send-keys, its pane read back, and everything zu wrote to the terminal
// caught by pipe-pane.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ShellPane.hpp"
#include "e2e/ZuChild.hpp"

namespace zu::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using test::Quote;

// zu's output in the pane caught in a file.
class Tmux : public test::TmuxPane {
public:
    Tmux(const ShellHome& home, const std::string& command, const fs::path& output)
        : TmuxPane(InShellHome(home, command), output.string()) {}

    // The row (from 0) holding the text last, -1 when none does.
    int RowOf(std::string_view text) const {
        auto rows = Pane();
        for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
            if (rows[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
        return -1;
    }
    std::string Cursor() const { return Show("#{cursor_y},#{cursor_x}"); }
};

// The file's text once a command has written it: a loaded machine may take
// a while between the line before it and its writing.
std::string AwaitWritten(const fs::path& file) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        std::string text = ReadHostFile(file);
        if (!text.empty()) return text;
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

class ShellTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
        zu_ = ZuBinary().string();
        output_ = home_.Temporary() / "terminal-output";
        WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n");
    }
    // zu --shell bash in the pane; the status it ends with shown after it.
    std::unique_ptr<Tmux> Start(const std::string& shell = "bash") {
        auto tmux = std::make_unique<Tmux>(home_, Quote(zu_) + " --shell " + shell + "; echo \"zu ended $?\"", output_);
        EXPECT_TRUE(tmux->Await("zu>")) << tmux->PaneText();
        return tmux;
    }
    void Enter(const Tmux& tmux, const std::string& line) const {
        tmux.Type(line);
        tmux.Keys("Enter");
    }
    ShellHome home_;
    std::string zu_;
    fs::path output_;
};

TEST_F(ShellTerminalTest, VimCtrlZJobsAndFg) {
    if (!Installed("vi")) GTEST_SKIP() << "vi is not installed";
    auto tmux = Start();
    fs::path file = home_.Home() / "note.txt";
    Enter(*tmux, "vi " + file.string());
    ASSERT_TRUE(tmux->Await("~")) << tmux->PaneText();
    tmux->Type("ihello from vim");
    tmux->Keys("Escape");
    tmux->Keys("C-z");
    ASSERT_TRUE(tmux->Await("Stopped")) << tmux->PaneText();
    Enter(*tmux, "jobs");
    Enter(*tmux, "fg");
    ASSERT_TRUE(tmux->Await("hello from vim")) << tmux->PaneText();
    EXPECT_EQ(tmux->RowOf("hello from vim"), 0) << tmux->PaneText();
    tmux->Type(":wq");
    tmux->Keys("Enter");
    ASSERT_TRUE(tmux->Await("fg\nvi ")) << tmux->PaneText();
    Enter(*tmux, "echo back at the prompt");
    EXPECT_TRUE(tmux->Await("\nback at the prompt")) << tmux->PaneText();
    EXPECT_EQ(ReadHostFile(file), "hello from vim\n");
}

TEST_F(ShellTerminalTest, Less) {
    if (!Installed("less")) GTEST_SKIP() << "less is not installed";
    auto tmux = Start();
    Enter(*tmux, "seq 200 | less");
    ASSERT_TRUE(tmux->Await("24\n")) << tmux->PaneText();
    tmux->Keys("Space");
    ASSERT_TRUE(tmux->Await("48\n")) << tmux->PaneText();
    EXPECT_EQ(tmux->Pane().front(), "25");
    tmux->Keys("q");
    Enter(*tmux, "echo after less");
    EXPECT_TRUE(tmux->Await("\nafter less")) << tmux->PaneText();
}

TEST_F(ShellTerminalTest, ResizeWhileEditing) {
    auto tmux = Start();
    tmux->Type("echo one two three");
    ASSERT_TRUE(tmux->Await("three"));
    tmux->Run("resize-window -t zu -x 50 -y 20");
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < 5; ++i) tmux->Keys("Left");
    tmux->Type("X");
    tmux->Keys("Enter");
    EXPECT_TRUE(tmux->Await("\none two Xthree")) << tmux->PaneText();
    Enter(*tmux, "stty size");
    EXPECT_TRUE(tmux->Await("\n20 50")) << tmux->PaneText();
    // A line over two rows, narrower still: it is drawn once, from its start.
    Enter(*tmux, "clear");
    tmux->Type("echo " + std::string(60, 'w') + " end");
    ASSERT_TRUE(tmux->Await(" end")) << tmux->PaneText();
    tmux->Keys("Left");
    tmux->Run("resize-window -t zu -x 30 -y 20");
    std::this_thread::sleep_for(200ms);
    auto rows = tmux->Pane();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.starts_with("zu> echo"); }),
              1)
        << tmux->PaneText();
    tmux->Keys("Enter");
    EXPECT_TRUE(tmux->Await(" end\nzu>")) << tmux->PaneText();
}

// Output of a background job appears above the line being edited; the
// prompt and the line come back below it, and the line is still whole.
TEST_F(ShellTerminalTest, BackgroundOutputWhileEditing) {
    auto tmux = Start();
    Enter(*tmux, "(sleep 0.6; echo BG\"\"OUT) &");
    tmux->Type("echo typed meanwhile");
    ASSERT_TRUE(tmux->Await("BGOUT")) << tmux->PaneText();
    ASSERT_TRUE(tmux->Await("\nzu> echo typed meanwhile")) << tmux->PaneText();
    int background = tmux->RowOf("BGOUT");
    int line = tmux->RowOf("echo typed meanwhile");
    EXPECT_LT(background, line) << tmux->PaneText();
    EXPECT_EQ(tmux->Cursor(), std::to_string(line) + "," + std::to_string(tmux->Pane()[line].size()))
        << tmux->PaneText();
    tmux->Keys("Enter");
    EXPECT_TRUE(tmux->Await("\ntyped meanwhile")) << tmux->PaneText();
}

// A prompt of two lines comes back whole below the output.
TEST_F(ShellTerminalTest, BackgroundOutputUnderAPromptOfTwoLines) {
    WriteHostFile(home_.Home() / ".bashrc", "PS1='top line\\nzu> '\n");
    auto tmux = Start();
    Enter(*tmux, "(sleep 0.6; echo BG\"\"OUT) &");
    tmux->Type("echo typed meanwhile");
    ASSERT_TRUE(tmux->Await("BGOUT\ntop line\nzu> echo typed meanwhile")) << tmux->PaneText();
    auto rows = tmux->Pane();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "top line"), 2) << tmux->PaneText();
    tmux->Keys("Enter");
    EXPECT_TRUE(tmux->Await("\ntyped meanwhile")) << tmux->PaneText();
}

// Tab and Ctrl-R with the keys as a terminal sends them (Esc alone, after
// the wait that tells it from the start of a sequence).
TEST_F(ShellTerminalTest, TabAndCtrlRInTheUsersTerminal) {
    WriteHostFile(home_.Home() / "unique-name.txt", "the file's text\n");
    auto tmux = Start();
    tmux->Type("cat uniq");
    tmux->Keys("Tab");
    ASSERT_TRUE(tmux->Await("zu> cat unique-name.txt")) << tmux->PaneText();
    tmux->Keys("Enter");
    ASSERT_TRUE(tmux->Await("\nthe file's text")) << tmux->PaneText();
    tmux->Keys("C-r");
    tmux->Type("uniq");
    ASSERT_TRUE(tmux->Await("(reverse-i-search)`uniq': cat unique-name.txt")) << tmux->PaneText();
    tmux->Keys("Escape");
    ASSERT_TRUE(tmux->Await("\nzu> cat unique-name.txt")) << tmux->PaneText();
    tmux->Type("X");
    tmux->Keys("Enter");
    EXPECT_TRUE(tmux->Await("cat: Xunique-name.txt")) << tmux->PaneText();
}

// Passwords read by the shell and by a program of its own go to them as
// typed: zu never draws them and no file holds them.
TEST_F(ShellTerminalTest, PasswordsStayPrivate) {
    fs::path reader = SecretReader();
    ASSERT_TRUE(fs::exists(reader)) << reader;
    auto tmux = Start();
    Enter(*tmux, "read -s -p 'pw: ' P; echo; echo \"length ${#P}\"");
    ASSERT_TRUE(tmux->Await("pw:")) << tmux->PaneText();
    tmux->Type("hunter2secret");
    tmux->Keys("Enter");
    ASSERT_TRUE(tmux->Await("length 13")) << tmux->PaneText();
    Enter(*tmux, reader.string());
    ASSERT_TRUE(tmux->Await("Password:")) << tmux->PaneText();
    tmux->Type("swordfish42");
    tmux->Keys("Enter");
    ASSERT_TRUE(tmux->Await("read 11 characters")) << tmux->PaneText();
    Enter(*tmux, "exit");
    ASSERT_TRUE(tmux->Await("zu ended 0")) << tmux->PaneText();
    std::string drawn = ReadHostFile(output_);
    EXPECT_NE(drawn.find("length 13"), std::string::npos);
    for (const char* secret : {"hunter2secret", "swordfish42"}) {
        EXPECT_EQ(drawn.find(secret), std::string::npos) << secret << " was drawn";
        EXPECT_FALSE(home_.AnyFileHolds(secret)) << secret << " is in a file";
    }
}

// A program zu serves a line to (it reads with echo on, without a prompt
// mark) takes its terminal over before the line comes: zu's line goes, and
// nothing of zu's is drawn into the program's output after it.
TEST_F(ShellTerminalTest, AProgramThatTakesItsTerminalOverWhileZuEdits) {
    if (!Installed("python3")) GTEST_SKIP() << "python3 is not installed";
    WriteHostFile(home_.Home() / "rawlater.py",
                  "import os, signal, termios\n"
                  "def late(*a): raise TimeoutError\n"
                  "signal.signal(signal.SIGALRM, late)\n"
                  "print('name? ', end='', flush=True)\n"
                  "signal.setitimer(signal.ITIMER_REAL, 0.4)\n"
                  "try: os.read(0, 100)\n"
                  "except TimeoutError: pass\n"
                  "a = termios.tcgetattr(0)\n"
                  "a[3] &= ~(termios.ICANON | termios.ECHO)\n"
                  "termios.tcsetattr(0, termios.TCSANOW, a)\n"
                  "print('\\nraw now', flush=True)\n"
                  "print('got', os.read(0, 1), flush=True)\n"
                  "termios.tcsetattr(0, termios.TCSANOW, a[:3] + [a[3] | termios.ICANON | termios.ECHO] + a[4:])\n");
    auto tmux = Start();
    Enter(*tmux, "python3 rawlater.py");
    ASSERT_TRUE(tmux->Await("raw now")) << tmux->PaneText();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(tmux->RowOf("name?"), tmux->RowOf("raw now") - 1) << tmux->PaneText();
    tmux->Type("x");
    ASSERT_TRUE(tmux->Await("got b'x'")) << tmux->PaneText();
    Enter(*tmux, "echo edited again");
    EXPECT_TRUE(tmux->Await("\nedited again")) << tmux->PaneText();
}

// A paste goes one line per read to the program it was pasted at, each as
// soon as it reads again; Ctrl-C drops what is left of it, which must not run
// at the shell's prompt.
TEST_F(ShellTerminalTest, APasteGoesLineByLineAndCtrlCDropsTheRest) {
    std::string lines;
    for (int i = 1; i <= 2000; ++i) lines += "echo pasted line " + std::to_string(i) + "\n";
    WriteHostFile(home_.Home() / "paste.txt", lines);
    auto tmux = Start();
    tmux->Run("load-buffer " + Quote((home_.Home() / "paste.txt").string()));
    Enter(*tmux, "cat > copy.txt");
    std::this_thread::sleep_for(200ms);
    tmux->Run("paste-buffer -p -t zu");
    auto end = std::chrono::steady_clock::now() + 20s;
    while (ReadHostFile(home_.Home() / "copy.txt").size() < lines.size() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    tmux->Keys("C-d");
    EXPECT_EQ(ReadHostFile(home_.Home() / "copy.txt"), lines);

    // Far more than could be read before the Ctrl-C comes, however fast the machine.
    std::string many;
    for (int i = 1; i <= 20000; ++i) many += "echo pasted line " + std::to_string(i) + "\n";
    WriteHostFile(home_.Home() / "many.txt", many);
    tmux->Run("load-buffer " + Quote((home_.Home() / "many.txt").string()));
    Enter(*tmux, "clear; cat > cut.txt");
    std::this_thread::sleep_for(200ms);
    tmux->Run("paste-buffer -p -t zu");
    std::this_thread::sleep_for(50ms);
    tmux->Keys("C-c");
    std::this_thread::sleep_for(500ms);
    Enter(*tmux, "echo after the paste");
    ASSERT_TRUE(tmux->Await("\nafter the paste")) << tmux->PaneText();
    EXPECT_LT(ReadHostFile(home_.Home() / "cut.txt").size(), many.size());
    EXPECT_EQ(tmux->PaneText().find("\npasted line"), std::string::npos) << "the shell ran pasted lines\n"
                                                                         << tmux->PaneText();
}

// zu's status is the shell's, and the terminal is as it was, after the
// shell's exit and after a SIGTERM to zu.
TEST_F(ShellTerminalTest, TheTerminalComesBack) {
    auto tmux = std::make_unique<Tmux>(
        home_, "stty -a > before; " + Quote(zu_) + " --shell bash; echo \"zu ended $?\"; stty -a > after", output_);
    ASSERT_TRUE(tmux->Await("zu>")) << tmux->PaneText();
    Enter(*tmux, "exit 3");
    ASSERT_TRUE(tmux->Await("zu ended 3")) << tmux->PaneText();
    EXPECT_EQ(AwaitWritten(home_.Home() / "after"), ReadHostFile(home_.Home() / "before"));

    // A request to end, a hang-up and a crash, with half a line typed.
    struct End {
        std::string signal, status;
    } ends[] = {{"TERM", "143"}, {"HUP", "129"}, {"SEGV", "139"}};
    for (const End& end : ends) {
        if (end.signal == "SEGV" && SanitizedBuild()) continue;  // the sanitizer takes a crash for its report
        tmux.reset();
        fs::remove(home_.Home() / "after");
        tmux = std::make_unique<Tmux>(home_,
                                      "sh -c " + Quote("echo $$ > zu.pid; exec " + Quote(zu_) + " --shell bash") +
                                          "; echo \"zu ended $?\"; stty -a > after",
                                      output_);
        ASSERT_TRUE(tmux->Await("zu>")) << tmux->PaneText();
        tmux->Type("echo half a line");
        std::string pid = ReadHostFile(home_.Home() / "zu.pid");
        ASSERT_FALSE(pid.empty());
        std::system(("kill -" + end.signal + " " + pid).c_str());
        ASSERT_TRUE(tmux->Await("zu ended " + end.status)) << end.signal << "\n" << tmux->PaneText();
        EXPECT_EQ(AwaitWritten(home_.Home() / "after"), ReadHostFile(home_.Home() / "before")) << end.signal;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home_.Temporary(), ec))
            EXPECT_EQ(entry.path().filename().string().rfind("zu-shell-", 0), std::string::npos)
                << "left behind: " << entry.path();
    }
}

// What was learnt is kept when a signal ends zu, as when the shell ends.
TEST_F(ShellTerminalTest, TheDictionaryIsSavedWhenASignalEndsZu) {
    fs::path dictionary = home_.Home() / ".local" / "share" / "zu" / "shell.zu";
    for (const char* signal : {"TERM", "HUP"}) {
        fs::remove(dictionary);
        auto tmux = std::make_unique<Tmux>(
            home_,
            "sh -c " + Quote("echo $$ > zu.pid; exec " + Quote(zu_) + " --shell bash") + "; echo \"zu ended $?\"",
            output_);
        ASSERT_TRUE(tmux->Await("zu>")) << tmux->PaneText();
        Enter(*tmux, std::string("zu:learn gti") + signal + " = git");
        ASSERT_TRUE(tmux->Await("now means")) << tmux->PaneText();
        std::system(("kill -" + std::string(signal) + " " + ReadHostFile(home_.Home() / "zu.pid")).c_str());
        ASSERT_TRUE(tmux->Await("zu ended")) << tmux->PaneText();
        EXPECT_NE(ReadHostFile(dictionary).find(" gti" + std::string(signal) + "\r\n"), std::string::npos) << signal;
    }
}

// Closing the terminal (its window killed) hangs it up: the user's shell
// passes a SIGHUP on to zu, the kernel sends one more, and writes to the
// terminal fail. What was learnt is kept all the same.
TEST_F(ShellTerminalTest, TheDictionaryIsSavedWhenTheTerminalIsClosed) {
    fs::path dictionary = home_.Home() / ".local" / "share" / "zu" / "shell.zu";
    auto tmux = std::make_unique<Tmux>(home_, "PS1='outer$ ' exec bash --norc -i", output_);
    ASSERT_TRUE(tmux->Await("outer$")) << tmux->PaneText();
    Enter(*tmux, Quote(zu_) + " --shell bash");
    ASSERT_TRUE(tmux->Await("zu>")) << tmux->PaneText();
    Enter(*tmux, "zu:learn hupwordc = ls");
    ASSERT_TRUE(tmux->Await("now means")) << tmux->PaneText();
    tmux->Run("kill-window -t zu");
    bool saved = false;
    for (auto end = std::chrono::steady_clock::now() + 10s; !saved && std::chrono::steady_clock::now() < end;) {
        saved = ReadHostFile(dictionary).find(" hupwordc\r\n") != std::string::npos;
        if (!saved) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(saved) << ReadHostFile(dictionary);
}

}  // namespace
}  // namespace zu::e2e
