// The shell mode under load, through a real bash: thousands of commands typed
// with the editor's keys, a typo and its corrections, meta-commands and a
// macro, background output arriving while lines are edited, vim started and
// left, and (in a terminal) resizes. Every line handed over
// is the one expected, the history file loads back to itself, and zu's
// memory stays flat. `make soak` sets ZU_SHELL_SOAK_COMMANDS=10000.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/PtyZu.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ZuChild.hpp"
#include "machine/HeadlessFace.hpp"

namespace zu::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::size_t QuickCommands = 400;
constexpr std::size_t QuickCommandsSanitized = 120;
constexpr std::size_t TerminalShare = 10;  // the terminal run types a tenth as many
constexpr std::size_t HistoryCapacity = 1000;
constexpr std::uint64_t Seed = 20261224;
// zu's heap and stacks follow the terminal's size (the screen model) and
// the history's length: their most over the first commands, which meet every
// size and vim a few times, against their most after.
constexpr std::size_t WarmUpCommands = 100;
constexpr long SlackKilobytes = 512;

std::size_t Commands() {
    const char* text = std::getenv("ZU_SHELL_SOAK_COMMANDS");
    if (text != nullptr && *text != '\0') return std::strtoull(text, nullptr, 10);
    return SanitizedBuild() ? QuickCommandsSanitized : QuickCommands;
}

// One command: the keys typed, the lines they hand over to the shell, and
// the lines the history keeps of them (a meta-command is kept but handed
// over to no one; the keys of a full-screen program are neither).
struct Step {
    std::string keys;
    std::vector<std::string> handed;
    std::vector<std::string> kept;
};

std::string Escaped(const std::string& line) {
    std::string report = machine::HeadlessInputLine(line);  // -- input "LINE"\n
    return report.substr(10, report.size() - 12);
}

// The text with more put in before its last characters.
std::string InsertedBefore(std::string text, std::size_t fromEnd, const std::string& more) {
    text.insert(text.size() - fromEnd, more);
    return text;
}

// A line of output as the terminal gets it.
std::string OutputLine(const std::string& text) {
    std::string line = "\n";
    line += text;
    line += '\r';
    return line;
}

class SoakScript {
public:
    explicit SoakScript(std::size_t commands) {
        std::mt19937_64 random(Seed);
        for (std::size_t i = 0; i < commands; ++i) Add(i, random() % 10);
        Hand("echo the end{Enter}", "echo the end");
    }
    const std::vector<Step>& Steps() const { return steps_; }
    std::string Keys() const {
        std::string keys;
        for (const Step& step : steps_) keys += step.keys;
        return keys;
    }
    std::vector<std::string> Handed() const {
        std::vector<std::string> lines;
        for (const Step& step : steps_) lines.insert(lines.end(), step.handed.begin(), step.handed.end());
        return lines;
    }
    std::vector<std::string> Kept() const {
        std::vector<std::string> lines;
        for (const Step& step : steps_) lines.insert(lines.end(), step.kept.begin(), step.kept.end());
        return lines;
    }

private:
    void Add(std::size_t i, std::uint64_t kind) {
        std::string n = std::to_string(i);
        if (i % 1000 == 50) {
            Hand("vim -u NONE -N -n -i NONE soak.txt{Enter}", "vim -u NONE -N -n -i NONE soak.txt");
            steps_.push_back({"ihello " + n + "{Esc}:wq{Enter}", {}, {}});
            last_.clear();  // Up then would start vim again, with no keys for it
            return;
        }
        if (i % 500 == 20) return Meta("zu:list");
        if (i % 1000 == 30) return Meta("zu:macro F2 = echo macro");
        switch (kind) {
        case 0: Hand("echo c" + n + "{Enter}", "echo c" + n); break;
        case 1: {
            std::string line = "echo i" + n;
            Hand(line + "{Left}{Left}Z{Enter}", InsertedBefore(line, 2, "Z"));
            break;
        }
        case 2: Hand("junk " + n + "{Ctrl-Y}echo y" + n + "{Enter}", "echo y" + n); break;
        case 3: Hand("cho h" + n + "{Home}e{Enter}", "echo h" + n); break;
        case 4:
            if (last_.empty()) Hand("echo u" + n + "{Enter}", "echo u" + n);
            else Hand("{Up}{Enter}", last_);
            break;
        case 5: Hand("(sleep 0.01; echo bg" + n + ") &{Enter}", "(sleep 0.01; echo bg" + n + ") &"); break;
        case 6: Hand("echo b" + n + "xyz{Bksp}{Bksp}{Bksp}{Enter}", "echo b" + n); break;
        case 7:
            Hand("echo \xe6\x97\xa5" + n + "{Left}\xe6\x9c\xac{Enter}",
                 InsertedBefore("echo \xe6\x97\xa5" + n, 1, "\xe6\x9c\xac"));
            break;
        case 8: Typo(n); break;
        default:
            if (i > 30) Hand("{F2} " + n + "{Enter}", "echo macro " + n);
            else Hand("echo abc" + n + "{Home}{Ctrl-Right}{Ins}X{Ins}{Enter}", "echo Xbc" + n);
            break;
        }
    }
    void Hand(const std::string& keys, const std::string& line) {
        steps_.push_back({keys, {line}, {line}});
        last_ = line;
    }
    void Meta(const std::string& line) {
        steps_.push_back({line + "{Enter}", {}, {line}});
        last_.clear();  // Up would bring the meta-command back
    }
    // A command the shell does not have, answered as the correction asks:
    // taught once, its proposal taken twice, corrected after the shell's
    // message once more, and from then on before the shell sees it.
    void Typo(const std::string& n) {
        std::string typed = "qqecho " + n;
        std::string meant = "echo " + n;
        ++typos_;
        if (typos_ >= 5) {
            steps_.push_back({typed + "{Enter}", {meant}, {meant}});
        } else {
            std::string answer = typos_ == 1 ? "echo{Enter}" : typos_ < 4 ? "{Enter}" : "";
            steps_.push_back({typed + "{Enter}" + answer, {typed, meant}, {typed, meant}});
        }
        last_ = meant;
    }
    int typos_ = 0;
    std::vector<Step> steps_;
    std::string last_;
};

// The history file the lines should leave: as the shell history keeps them.
std::string HistoryOf(const std::vector<std::string>& lines) {
    std::deque<std::string> kept;
    for (const std::string& line : lines) {
        if (line.empty() || (!kept.empty() && kept.back() == line)) continue;
        if (kept.size() == HistoryCapacity) kept.pop_front();
        kept.push_back(line);
    }
    std::string file;
    for (const std::string& line : kept) file += line + "\n";
    return file;
}

// The end of zu's output, for a failure's message.
std::string LastOf(const std::string& output) {
    return output.substr(output.size() - std::min<std::size_t>(output.size(), 400));
}

class ShellSoakTest : public ::testing::Test {
protected:
    void SetUp() override { WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n"); }
    fs::path HistoryFile() const { return home_.Home() / ".local" / "share" / "zu" / "shell_history"; }
    fs::path DictionaryFile() const { return home_.Home() / ".local" / "share" / "zu" / "shell.zu"; }
    ChildResult RunHeadless(const std::string& keys) const {
        fs::path script = home_.Temporary() / "soak.keys";
        WriteHostFile(script, keys);
        ChildRun run;
        run.command = {ZuBinary().string(), "--shell", "bash", "--keys-file", script.string()};
        run.workingDirectory = home_.Home();
        run.patience = 1800s;
        run.watchPeak = true;
        return RunChild(run);
    }
    ShellHome home_;
};

TEST_F(ShellSoakTest, ThousandsOfCommandsHeadless) {
    SoakScript script(Commands());
    ChildResult result = RunHeadless(script.Keys());
    ASSERT_TRUE(result.Exited()) << result.Describe();
    std::vector<std::string> expected;
    for (const std::string& line : script.Handed()) expected.push_back(Escaped(line));
    std::vector<std::string> inputs = result.Report().Inputs();
    ASSERT_EQ(inputs.size(), expected.size()) << result.out.substr(0, 3000);
    for (std::size_t i = 0; i < inputs.size(); ++i) ASSERT_EQ(inputs[i], expected[i]) << "line " << i;
    EXPECT_NE(ReadHostFile(home_.Home() / "soak.txt").find("hello"), std::string::npos);

    // The history holds the lines as kept, the dictionary the word learnt;
    // both load back to themselves: a run that types nothing leaves them
    // byte for byte, and Up brings the history's newest line.
    std::string history = ReadHostFile(HistoryFile());
    std::string dictionary = ReadHostFile(DictionaryFile());
    EXPECT_EQ(history, HistoryOf(script.Kept()));
    EXPECT_NE(dictionary.find("qqecho"), std::string::npos);
    ASSERT_TRUE(RunHeadless("").Exited());
    EXPECT_EQ(ReadHostFile(HistoryFile()), history);
    EXPECT_EQ(ReadHostFile(DictionaryFile()), dictionary);
    ChildResult again = RunHeadless("{Up}{Enter}");
    EXPECT_EQ(again.Report().Inputs(), std::vector<std::string>{expected.back()}) << again.out;
    EXPECT_EQ(ReadHostFile(HistoryFile()), history);
}

// In a terminal: resizes between the commands, background output, vim, and
// zu's heap and stacks (RssAnon) sampled after each command.
TEST_F(ShellSoakTest, CommandsResizesAndVimInATerminal) {
    const std::size_t commands = std::max<std::size_t>(Commands() / TerminalShare, 3 * WarmUpCommands);
    const int sizes[][2] = {{80, 25}, {132, 43}, {60, 20}, {200, 60}};
    PtyZu zu({"--shell", "bash"});
    ASSERT_TRUE(zu.Await("zu> ")) << zu.Output();
    long warmed = 0;
    long most = 0;
    for (std::size_t i = 0; i < commands; ++i) {
        std::string n = std::to_string(i);
        if (i % 10 == 0) {
            const int* size = sizes[(i / 10) % 4];
            zu.Resize(size[0], size[1]);
            zu.Type("stty size\r");
            ASSERT_TRUE(zu.Await(OutputLine(std::to_string(size[1]) + " " + std::to_string(size[0]))))
                << i << "\n"
                << LastOf(zu.Output());
        } else if (i % 25 == 7) {
            zu.Type("vim -u NONE -N -n -i NONE\r");
            ASSERT_TRUE(zu.Await("~")) << i;
            zu.Pump(50ms);
            zu.Type(":q\r");
        } else if (i % 15 == 3) {
            zu.Type("(sleep 0.05; echo bg" + n + ") &\r");
            ASSERT_TRUE(zu.Await("zu> ")) << i;
            zu.Type("echo w");
            zu.Pump(80ms);
            zu.Type(n + "\r");
            ASSERT_TRUE(zu.Await(OutputLine("w" + n))) << i << "\n" << LastOf(zu.Output());
        } else {
            zu.Type("echo t" + n + "\x1b[D\x1b[DZ\r");
            ASSERT_TRUE(zu.Await(OutputLine(InsertedBefore("t" + n, 2, "Z")))) << i;
        }
        ASSERT_TRUE(zu.Await("zu> ")) << i << "\n" << LastOf(zu.Output());
        long& peak = i < WarmUpCommands ? warmed : most;
        peak = std::max(peak, zu.ResidentKilobytes("RssAnon"));
    }
    zu.Type("exit\r");
    ASSERT_TRUE(zu.Wait());
    EXPECT_TRUE(SameModes(zu.Modes(), zu.ModesBefore()));
    // AddressSanitizer's quarantine keeps freed memory for a while.
    if (!SanitizedBuild()) {
        EXPECT_LE(most, warmed + SlackKilobytes) << "heap and stacks grew from " << warmed << " kB";
    }
}

}  // namespace
}  // namespace zu::e2e
