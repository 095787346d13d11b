// zu in a real terminal: a detached tmux session, typed at with send-keys,
// compared cell for cell with a headless run of the same keys.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"

namespace zu::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string Quote(std::string_view text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string ZuBinary() {
    const char* path = std::getenv("ZU_BINARY");
    return path != nullptr && access(path, X_OK) == 0 ? path : "";
}

bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server on a private socket, with one 80x25 pane and no status line.
class Tmux {
public:
    // pipeTo: a file that gets all the pane's output, from zu's first byte on.
    explicit Tmux(const std::string& paneCommand, const std::string& pipeTo = "")
        : socket_("zu-test-" + std::to_string(getpid())) {
        Run("new-session -d -s zu -x 80 -y 25 'sleep 60' \\; set-option -g status off \\; "
            "set-option -g remain-on-exit on \\; resize-window -t zu -x 80 -y 25");
        if (!pipeTo.empty()) Run("pipe-pane -O -t zu " + Quote("cat >> " + Quote(pipeTo)));
        Run("respawn-pane -k -t zu " + Quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color " + paneCommand));
    }
    ~Tmux() { Run("kill-server"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    std::string Run(const std::string& arguments) const {
        return Capture("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
    }
    void Keys(const std::string& arguments) const { Run("send-keys -t zu " + arguments); }
    std::vector<std::string> Pane() const { return Lines(Run("capture-pane -p -t zu")); }
    std::string Show(const std::string& format) const {
        std::string s = Run("display-message -p -t zu " + Quote(format));
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Waits until the pane shows the text somewhere.
    bool AwaitText(std::string_view text, std::chrono::milliseconds limit = 5000ms) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            for (const std::string& line : Pane())
                if (line.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Waits until the pane holds exactly these rows.
    bool AwaitRows(const std::vector<std::string>& rows, std::chrono::milliseconds limit = 5000ms) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Padded(Pane()) == rows) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    static std::vector<std::string> Padded(std::vector<std::string> rows) {
        rows.resize(25);
        return rows;
    }

private:
    std::string socket_;
};

struct Headless {
    std::vector<std::string> rows;  // 25, trailing blanks cut
    std::string cursor;             // "-- cursor R,C look"
};

Headless RunHeadless(const std::string& zu, const fs::path& root, const std::string& script) {
    std::vector<std::string> lines =
        Lines(Capture("LANG=C.UTF-8 " + Quote(zu) + " --root " + Quote(root.string()) + " --keys " + Quote(script)));
    Headless h;
    for (const std::string& line : lines) {
        if (line.rfind("-- cursor ", 0) == 0) h.cursor = line;
        if (h.rows.size() < 25) h.rows.push_back(line);
    }
    return h;
}

// Columns and rows from 1 with the look, as the headless report gives them.
std::string CursorOf(const Tmux& tmux) {
    std::string xy = tmux.Show("#{cursor_x} #{cursor_y} #{cursor_flag}");
    int x = 0, y = 0, visible = 0;
    std::sscanf(xy.c_str(), "%d %d %d", &x, &y, &visible);
    return std::to_string(y + 1) + "," + std::to_string(x + 1) + (visible ? " shown" : " hidden");
}

std::string CursorOf(const Headless& h) {
    int row = 0, column = 0;
    char look[16] = {};
    std::sscanf(h.cursor.c_str(), "-- cursor %d,%d %15s", &row, &column, look);
    return std::to_string(row) + "," + std::to_string(column) + (std::string(look) == "hidden" ? " hidden" : " shown");
}

class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        zu_ = ZuBinary();
        if (zu_.empty()) GTEST_SKIP() << "ZU_BINARY is not set to the zu binary";
        if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    }
    std::string ZuCommand(const fs::path& root) const { return Quote(zu_) + " --root " + Quote(root.string()); }

    std::string zu_;
};

// A typed session in two notations: tmux send-keys and the key script.
struct Step {
    std::string tmux;
    std::string script;
};
const Step Session[] = {
    {"-l 'echo café'", "echo café"},
    {"Enter", "{Enter}"},
    {"-l 'copy a b'", "copy a b"},
    {"C-Left C-Left", "{Ctrl-Left}{Ctrl-Left}"},
    {"-l X", "X"},
    {"End BSpace Home Right Right Right Right DC", "{End}{Bksp}{Home}{Right}{Right}{Right}{Right}{Del}"},
    {"Enter", "{Enter}"},
    {"Up", "{Up}"},
    {"F3", "{F3}"},
    {"Escape", "{Esc}"},
    {"C-y", "{Ctrl-Y}"},
    {"IC", "{Ins}"},
    {"-l dri", "dri"},
    {"Enter", "{Enter}"},
    {"'C-\\'", "{Ctrl-\\}"},
    {"-l 'ver'", "ver"},
    {"Enter", "{Enter}"},
};

TEST_F(TmuxTest, TypedSessionLooksAsInAHeadlessRun) {
    TempFolder headlessRoot, paneRoot;
    std::string script;
    for (const Step& s : Session) script += s.script;
    Headless expected = RunHeadless(zu_, headlessRoot.path, script);
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_FALSE(expected.cursor.empty());

    Tmux tmux(ZuCommand(paneRoot.path));
    ASSERT_TRUE(tmux.AwaitText("C:\\>")) << "zu did not start in tmux";
    for (const Step& s : Session) tmux.Keys(s.tmux);
    bool same = tmux.AwaitRows(expected.rows);
    std::vector<std::string> shown = Tmux::Padded(tmux.Pane());
    for (std::size_t row = 0; row < 25; ++row) EXPECT_EQ(shown[row], expected.rows[row]) << "row " << row + 1;
    ASSERT_TRUE(same);
    EXPECT_EQ(CursorOf(tmux), CursorOf(expected));
}

TEST_F(TmuxTest, CursorShapeFollowsInsertMode) {
    TempFolder root;
    fs::path log = root.path / "pane-output";
    Tmux tmux(ZuCommand(root.path), log.string());
    ASSERT_TRUE(tmux.AwaitText("C:\\>"));
    // A pause after each key, so that zu waits (and draws) in every mode.
    for (const char* keys : {"-l abc", "Left", "IC", "-l d", "IC", "-l e"}) {
        tmux.Keys(keys);
        std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(tmux.AwaitText("C:\\>abde")) << "overwrite mode replaced the c, insert mode added the e";
    std::this_thread::sleep_for(200ms);
    std::ifstream in(log, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t first = bytes.find("\x1b[4 q");
    ASSERT_NE(first, std::string::npos) << "the line cursor of insert mode";
    std::size_t block = bytes.find("\x1b[2 q", first);
    ASSERT_NE(block, std::string::npos) << "the block cursor of overwrite mode";
    EXPECT_NE(bytes.find("\x1b[4 q", block), std::string::npos) << "insert mode again";
}

TEST_F(TmuxTest, SigtermGivesTheShellItsTerminalBack) {
    TempFolder root;
    Tmux tmux("env PS1='shell-prompt> ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.AwaitText("shell-prompt>"));
    tmux.Keys("-l " + Quote("clear; " + ZuCommand(root.path) + "; echo zu-ended-$?"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.AwaitText("C:\\>"));
    EXPECT_EQ(tmux.Show("#{alternate_on}"), "1");
    tmux.Keys("IC");  // a block cursor, to see it given back
    std::string shell = tmux.Show("#{pane_pid}");
    std::string zuPid = Capture("pgrep -P " + shell + " -x zu");
    ASSERT_FALSE(zuPid.empty()) << "zu is not running under the shell";
    kill(std::stoi(zuPid), SIGTERM);
    ASSERT_TRUE(tmux.AwaitText("zu-ended-143")) << "ended by SIGTERM";
    ASSERT_TRUE(tmux.AwaitText("shell-prompt>"));
    EXPECT_EQ(tmux.Show("#{alternate_on}"), "0") << "the alternate screen is left";
    EXPECT_EQ(tmux.Show("#{cursor_flag}"), "1") << "the cursor is visible";
    tmux.Keys("-l 'echo typed-back'");
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.AwaitText("typed-back")) << "the shell reads lines with echo again";
}

TEST_F(TmuxTest, RuntimeErrorIsRepeatedOnceTheTerminalIsBack) {
    TempFolder root;
    std::ofstream(root.path / "Default.ZU", std::ios::binary) << "not a number\r\n";
    Tmux tmux("env PS1='shell-prompt> ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.AwaitText("shell-prompt>"));
    // Standard error marked on its way; zu's output stays the terminal.
    tmux.Keys("-l " + Quote("clear; " + ZuCommand(root.path) + " 2> >(sed 's/^/stderr: /'); echo zu-ended-$?"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.AwaitText("zu-ended-106"));
    EXPECT_TRUE(tmux.AwaitText("stderr: Runtime error 106 at ")) << "the report is seen after zu's screen is gone";
}

}  // namespace
}  // namespace zu::test
