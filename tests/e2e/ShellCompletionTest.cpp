// Tab completion, Ctrl-R and the lines other programs read, through the
// headless shell mode on real shells.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

bool ShowsRow(const ZuResult& result, const std::string& row) {
    auto rows = result.Rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

int RowsEndingWith(const ZuResult& result, const std::string& end) {
    auto rows = result.Rows();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.ends_with(end); }));
}

std::string LastInput(const ZuResult& result) {
    auto inputs = result.Inputs();
    return inputs.empty() ? std::string() : inputs.back();
}

// Programs of the test's own first in PATH, and a folder to stand in.
class ShellCompletionTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!Installed(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
        fs::path bin = home_.Home() / "bin";
        fs::create_directories(bin);
        for (const char* name : {"zuonly", "zuprobe-one", "zuprobe-two"}) {
            std::ofstream(bin / name) << "#!/bin/sh\necho \"ran $0 $*\"\n";
            chmod((bin / name).c_str(), 0755);
        }
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
        work_ = home_.Home() / "work";
        fs::create_directories(work_ / "My Folder");
        fs::create_directories(work_ / "src");
        for (const char* file : {"My Folder/a b.txt", "alpha.txt", "alpine.txt", "src/main.c"})
            std::ofstream(work_ / file) << "x\n";
    }
    void TearDown() override {
        if (!savedPath_.empty()) setenv("PATH", savedPath_.c_str(), 1);
    }
    ZuResult Run(const std::string& keys) { return RunZu({"--shell", GetParam(), "--keys", keys}, {}, work_); }

    ShellHome home_;
    std::string savedPath_;
    fs::path work_;
};

TEST_P(ShellCompletionTest, TheFirstWordFromTheShellsCommands) {
    ZuResult result = Run("zuon{Tab}a{Enter}");
    EXPECT_EQ(result.Inputs(), std::vector<std::string>{"zuonly a"}) << result.out;
    EXPECT_TRUE(ShowsRow(result, "ran " + (home_.Home() / "bin/zuonly").string() + " a")) << result.out;

    // Two commands agree on "zuprobe-"; the second Tab lists them, and the
    // prompt and the line come again below.
    result = Run("zupr{Tab}{Tab}");
    EXPECT_TRUE(ShowsRow(result, "zuprobe-one  zuprobe-two")) << result.out;
    EXPECT_EQ(RowsEndingWith(result, "zuprobe-"), 2) << result.out;
    EXPECT_EQ(result.End(), "-- running");

    // A builtin the shell knows, after a separator.
    result = Run("true; expo{Tab}ZU_X=1{Enter}");
    EXPECT_EQ(LastInput(result), "true; export ZU_X=1") << result.out;
}

// Aliases and functions defined at the prompt are commands from the next
// prompt on (bash tells its functions again when its aliases change); dash
// cannot tell its own.
TEST_P(ShellCompletionTest, AliasesAndFunctionsOfTheSession) {
    ZuResult result = Run("zufunction() {{} :; }{Enter}alias zualias=true{Enter}zual{Tab}{Enter}zufu{Tab}{Enter}");
    std::vector<std::string> inputs = result.Inputs();
    ASSERT_EQ(inputs.size(), 4u) << result.out;
    bool listsThem = GetParam() != "dash";
    EXPECT_EQ(inputs[2], listsThem ? "zualias " : "zual") << result.out;
    EXPECT_EQ(inputs[3], listsThem ? "zufunction " : "zufu") << result.out;
}

TEST_P(ShellCompletionTest, LaterWordsFromTheFilesWhereTheShellStands) {
    struct Case {
        const char* keys;
        const char* input;  // as the report escapes it
    } cases[] = {
        {"ls My{Tab}{Tab}{Enter}", "ls My\\\\ Folder/a\\\\ b.txt "},
        {"ls s{Tab}{Enter}", "ls src/"},
        {"cat al{Tab}h{Tab}{Enter}", "cat alpha.txt "},
        {"cd src{Enter}ls ma{Tab}{Enter}", "ls main.c "},
        {"ls \"My F{Tab}{Enter}", "ls My\\\\ Folder/"},
        {"ls zzz{Tab}{Enter}", "ls zzz"},
    };
    for (const Case& c : cases) {
        ZuResult result = Run(c.keys);
        EXPECT_EQ(LastInput(result), c.input) << c.keys << "\n" << result.out;
    }
    ZuResult result = Run("cat al{Tab}{Tab}");
    EXPECT_TRUE(ShowsRow(result, "alpha.txt   alpine.txt")) << result.out;
    EXPECT_EQ(RowsEndingWith(result, "cat alp"), 2) << result.out;
}

// More than a hundred matches are listed only after a yes, as bash asks.
TEST_P(ShellCompletionTest, ManyMatchesAreListedWhenTheUserSaysSo) {
    fs::create_directories(work_ / "many");
    for (int n = 100; n <= 200; ++n) std::ofstream(work_ / "many" / ("m" + std::to_string(n))) << "";
    const std::string question = "Display all 101 possibilities? (y or n)";
    ZuResult result = Run("ls many/{Tab}{Tab}");
    EXPECT_TRUE(ShowsRow(result, question)) << result.out;
    result = Run("ls many/{Tab}{Tab}n");
    EXPECT_FALSE(ShowsRow(result, "m100  m108  m116  m124  m132  m140  m148  m156  m164  m172  m180  m188  m196"))
        << result.out;
    EXPECT_EQ(RowsEndingWith(result, "ls many/m"), 2) << result.out;
    result = Run("ls many/{Tab}{Tab}y");
    EXPECT_TRUE(ShowsRow(result, "m100  m108  m116  m124  m132  m140  m148  m156  m164  m172  m180  m188  m196"))
        << result.out;
    EXPECT_TRUE(ShowsRow(result, "m107  m115  m123  m131  m139  m147  m155  m163  m171  m179  m187  m195"))
        << result.out;
    EXPECT_EQ(RowsEndingWith(result, "ls many/m"), 2) << result.out;
}

TEST_P(ShellCompletionTest, CtrlRSearchesTheHistoryBackwards) {
    const std::string lines = "echo apple{Enter}echo banana{Enter}echo apricot{Enter}";
    struct Case {
        const char* keys;
        const char* input;
    } cases[] = {
        {"{Ctrl-R}ap{Enter}", "echo apricot"},
        {"{Ctrl-R}ap{Ctrl-R}{Enter}", "echo apple"},
        {"echo kept{Ctrl-R}ban{Ctrl-G}{Enter}", "echo kept"},
        {"{Ctrl-R}nan{Esc}X{Enter}", "echo baXnana"},
        {"{Ctrl-R}ban{Left}{Left}Y{Enter}", "echYo banana"},
        {"{Ctrl-R}apx{Bksp}p{Enter}", "echo apple"},
        // Up and Down go on from the line found.
        {"{Ctrl-R}ban{Up}{Enter}", "echo apple"},
        {"{Ctrl-R}ban{Down}{Enter}", "echo apricot"},
        {"echo typed{Ctrl-R}ban{Down}{Down}{Enter}", "echo typed"},
    };
    for (const Case& c : cases) {
        ZuResult result = Run(lines + c.keys);
        EXPECT_EQ(LastInput(result), c.input) << c.keys << "\n" << result.out;
    }
    ZuResult result = Run(lines + "{Ctrl-R}apr");
    EXPECT_TRUE(ShowsRow(result, "(reverse-i-search)`apr': echo apricot")) << result.out;
    EXPECT_EQ(result.Cursor(), std::to_string(RowOf(result, "(reverse-i-search)")) + ",31 line") << result.out;
    result = Run(lines + "{Ctrl-R}zq");
    EXPECT_TRUE(ShowsRow(result, "(failed reverse-i-search)`zq':")) << result.out;
}

// A script's `read` is edited by zu with Up recalling its own lines; none of
// them reaches the shell's history or any file.
TEST_P(ShellCompletionTest, LinesOtherProgramsReadHaveAHistoryOfTheirOwn) {
    // zsh writes no history file unless told to, and nor does zu then.
    std::ofstream(home_.Home() / ".zshrc") << "HISTFILE=~/.zsh_history\nSAVEHIST=100\n";
    ZuResult result =
        Run("sh -c 'read a; read b; echo \"[$a|$b]\"'{Enter}readonlyword{Enter}{Up}!{Enter}{Up}{Up}{Enter}");
    EXPECT_TRUE(ShowsRow(result, "[readonlyword|readonlyword!]")) << result.out;
    // At the shell's prompt Up finds the shell's own lines only.
    EXPECT_EQ(LastInput(result), "sh -c 'read a; read b; echo \\\"[$a|$b]\\\"'") << result.out;
    EXPECT_FALSE(home_.AnyFileHolds("readonlyword"));
    EXPECT_TRUE(home_.AnyFileHolds("read a; read b"));

    // Each program has a history of its own: python's input() recalls
    // nothing of what sh read.
    if (!Installed("python3")) return;
    result =
        Run("sh -c 'read a; echo \"[$a]\"'{Enter}shline{Enter}python3 -c 'print(\"<\" + input() + \">\")'{Enter}"
            "{Up}py{Enter}");
    EXPECT_TRUE(ShowsRow(result, "[shline]")) << result.out;
    EXPECT_TRUE(ShowsRow(result, "<py>")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellCompletionTest, ::testing::Values("bash", "zsh", "dash", "mksh"));

}  // namespace
}  // namespace zu::e2e
