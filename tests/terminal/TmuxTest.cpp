// zu in a real terminal: a detached tmux session, typed at with send-keys,
// compared cell for cell with a headless run of the same keys.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"
#include "kit/TmuxPane.hpp"

namespace zu::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// An unset variable and a path that cannot be executed both give an empty string, on which SetUp
// skips the test.
std::string ZuBinary() {
    const char* path = std::getenv("ZU_BINARY");
    return path != nullptr && access(path, X_OK) == 0 ? path : "";
}

// The result is 0 only if the shell ran and found a tmux that exits cleanly.
bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// The rows filled out to the screen's 25.
std::vector<std::string> Padded(std::vector<std::string> rows) {
    // Works both ways: 23 rows gain two empty ones, and rows beyond the 25th are cut.
    rows.resize(25);
    return rows;
}

// Waits until the pane holds exactly these rows.
bool AwaitRows(const TmuxPane& tmux, const std::vector<std::string>& rows) {
    // The rows passed in must number exactly 25, since the pane's side always does and a shorter
    // list could never match.
    auto end = std::chrono::steady_clock::now() + 15000ms;
    while (std::chrono::steady_clock::now() < end) {
        if (Padded(tmux.Pane()) == rows) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The pane's output as caught, once it has stopped growing: pipe-pane's
// copy may lag behind what the pane shows.
std::string SettledLog(const fs::path& log) {
    std::string bytes;
    // Done when two reads 200 ms apart agree and are not empty. A log not yet written reads as
    // empty and keeps the loop going; a log already complete takes two rounds, about 400 ms. After
    // 5 s the last read is returned as it stands.
    for (auto end = std::chrono::steady_clock::now() + 5000ms; std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(200ms);
        std::ifstream in(log, std::ios::binary);
        std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!now.empty() && now == bytes) break;
        bytes = std::move(now);
    }
    return bytes;
}

struct Headless {
    std::vector<std::string> rows;  // 25, trailing blanks cut
    std::string cursor;             // "-- cursor R,C look"
};

Headless RunHeadless(const std::string& zu, const fs::path& root, const std::string& script) {
    // The UTF-8 locale is set for this command because the script types an é.
    std::vector<std::string> lines =
        Lines(Capture("LANG=C.UTF-8 " + Quote(zu) + " --root " + Quote(root.string()) + " --keys " + Quote(script)));
    Headless h;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 makes this a test of the line's start. If the run
        // fails, rows or cursor stay incomplete, which the caller checks.
        if (line.rfind("-- cursor ", 0) == 0) h.cursor = line;
        if (h.rows.size() < 25) h.rows.push_back(line);
    }
    return h;
}

// Columns and rows from 1 with the look, as the headless report gives them.
std::string CursorOf(const TmuxPane& tmux) {
    std::string xy = tmux.Show("#{cursor_x} #{cursor_y} #{cursor_flag}");
    int x = 0, y = 0, visible = 0;
    std::sscanf(xy.c_str(), "%d %d %d", &x, &y, &visible);
    // tmux counts from 0 and the headless report from 1: x 4, y 2 and flag 1 give "3,5 shown".
    return std::to_string(y + 1) + "," + std::to_string(x + 1) + (visible ? " shown" : " hidden");
}

std::string CursorOf(const Headless& h) {
    int row = 0, column = 0;
    char look[16] = {};
    std::sscanf(h.cursor.c_str(), "-- cursor %d,%d %15s", &row, &column, look);
    // Any look but "hidden" counts as shown, because the tmux side knows only visible or not. So
    // "-- cursor 3,5 hidden" gives "3,5 hidden".
    return std::to_string(row) + "," + std::to_string(column) + (std::string(look) == "hidden" ? " hidden" : " shown");
}

class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        zu_ = ZuBinary();
        // A skip in SetUp also keeps the test's body from running, so the bodies can rely on zu_
        // being set.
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
// Both columns of a row must mean the same keys, or the two runs part ways. With -l tmux sends the
// text as it is; otherwise words are key names, with BSpace, DC and IC for backspace, delete and
// insert.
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
    // Each run gets a root of its own, so neither sees files that the other has left.
    TempFolder headlessRoot, paneRoot;
    std::string script;
    for (const Step& s : Session) script += s.script;
    Headless expected = RunHeadless(zu_, headlessRoot.path, script);
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_FALSE(expected.cursor.empty());

    TmuxPane tmux(ZuCommand(paneRoot.path));
    // Keys are typed only once the prompt shows that zu is reading the terminal.
    ASSERT_TRUE(tmux.Await("C:\\>")) << "zu did not start in tmux";
    for (const Step& s : Session) tmux.Keys(s.tmux);
    // The result is kept and asserted only after the loop below, so a mismatch is first reported
    // row by row.
    bool same = AwaitRows(tmux, expected.rows);
    std::vector<std::string> shown = Padded(tmux.Pane());
    for (std::size_t row = 0; row < 25; ++row) EXPECT_EQ(shown[row], expected.rows[row]) << "row " << row + 1;
    ASSERT_TRUE(same);
    EXPECT_EQ(CursorOf(tmux), CursorOf(expected));
}

TEST_F(TmuxTest, CursorShapeFollowsInsertMode) {
    TempFolder root;
    fs::path log = root.path / "pane-output";
    TmuxPane tmux(ZuCommand(root.path), log.string());
    ASSERT_TRUE(tmux.Await("C:\\>"));
    // A pause after each key, so that zu waits (and draws) in every mode.
    for (const char* keys : {"-l abc", "Left", "IC", "-l d", "IC", "-l e"}) {
        tmux.Keys(keys);
        std::this_thread::sleep_for(150ms);
    }
    // abc and Left put the cursor on the c; Insert turns overwriting on and d makes it abd; Insert
    // again, and e is added to give abde.
    ASSERT_TRUE(tmux.Await("C:\\>abde")) << "overwrite mode replaced the c, insert mode added the e";
    std::string bytes = SettledLog(log);
    std::size_t first = bytes.find("\x1b[4 q");
    ASSERT_NE(first, std::string::npos) << "the line cursor of insert mode";
    // Each search starts where the last one matched, so the shapes must come in this order: line,
    // block, line.
    std::size_t block = bytes.find("\x1b[2 q", first);
    ASSERT_NE(block, std::string::npos) << "the block cursor of overwrite mode";
    EXPECT_NE(bytes.find("\x1b[4 q", block), std::string::npos) << "insert mode again";
}

TEST_F(TmuxTest, SigtermGivesTheShellItsTerminalBack) {
    TempFolder root;
    // Without its start-up files bash shows exactly the prompt given here, whatever the user's own
    // settings are.
    TmuxPane tmux("env PS1='shell-prompt> ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.Await("shell-prompt>"));
    // The typed line holds "zu-ended-$?" literally, so waiting for the text with a number matches
    // only what echo prints once zu has ended.
    tmux.Keys("-l " + Quote("clear; " + ZuCommand(root.path) + "; echo zu-ended-$?"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.Await("C:\\>"));
    EXPECT_EQ(tmux.Show("#{alternate_on}"), "1");
    tmux.Keys("IC");  // a block cursor, to see it given back
    std::string shell = tmux.Show("#{pane_pid}");
    // Looks only among this shell's own children and for the exact name, so another zu on the
    // machine is not signalled.
    std::string zuPid = Capture("pgrep -P " + shell + " -x zu");
    ASSERT_FALSE(zuPid.empty()) << "zu is not running under the shell";
    kill(std::stoi(zuPid), SIGTERM);
    // A shell reports a death by signal as 128 plus its number, and SIGTERM is 15, hence 143.
    ASSERT_TRUE(tmux.Await("zu-ended-143")) << "ended by SIGTERM";
    ASSERT_TRUE(tmux.Await("shell-prompt>"));
    EXPECT_EQ(tmux.Show("#{alternate_on}"), "0") << "the alternate screen is left";
    EXPECT_EQ(tmux.Show("#{cursor_flag}"), "1") << "the cursor is visible";
    tmux.Keys("-l 'echo typed-back'");
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.Await("typed-back")) << "the shell reads lines with echo again";
}

TEST_F(TmuxTest, RuntimeErrorIsRepeatedOnceTheTerminalIsBack) {
    TempFolder root;
    // Written before zu starts, so that zu meets text that is no number and ends with error 106.
    std::ofstream(root.path / "Default.ZU", std::ios::binary) << "not a number\r\n";
    TmuxPane tmux("env PS1='shell-prompt> ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.Await("shell-prompt>"));
    // Standard error marked on its way; zu's output stays the terminal.
    tmux.Keys("-l " + Quote("clear; " + ZuCommand(root.path) + " 2> >(sed 's/^/stderr: /'); echo zu-ended-$?"));
    tmux.Keys("Enter");
    // The status is zu's own exit code, the same number that the report names.
    ASSERT_TRUE(tmux.Await("zu-ended-106"));
    EXPECT_TRUE(tmux.Await("stderr: Runtime error 106 at ")) << "the report is seen after zu's screen is gone";
}

}  // namespace
}  // namespace zu::test
