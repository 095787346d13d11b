// Peak memory of a zu session: ru_maxrss of zu running a few hundred mixed
// command lines (directories, files, redirection, the environment, history,
// macros, meta-commands, a mistyped command and its correction, a prompt with
// a full-screen failure scan), headless from a key script and in a terminal.
//
//   session_memory [--zu PATH] [--rounds N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "BenchProcess.hpp"

namespace {

using namespace zu::bench;

constexpr int DefaultRounds = 20;
constexpr Milliseconds SessionTimeout{60'000};
// zu writes each answer at once when it waits for the next key.
constexpr Milliseconds AnswerQuiet{10};
constexpr double KiBPerMiB = 1024;

std::string Numbered(std::string_view text, int i) { return std::string(text) + std::to_string(i); }

// One round of lines in key-script form; a line ends with {Enter}.
std::vector<std::string> Round(int i) {
    std::string misspelt = std::string("dir") + static_cast<char>('a' + i % 26);
    return {
        "dir",
        Numbered("echo line of a mixed session, round ", i),
        Numbered("md d", i),
        Numbered("cd d", i),
        Numbered("echo some text > f", i) + ".txt",
        Numbered("type f", i) + ".txt",
        "{Up}",
        "cd ..",
        Numbered("set V", i) + "=value",
        misspelt,
        "dir",  // the answer to the correction dialog
        Numbered("zu:macro f2= echo macro ", i),
        "{F2}",
        "prompt $P$_$G",
        "ver",
        "prompt $P$G",
        "zu:list",
        "vol",
    };
}

std::vector<std::string> SessionLines(int rounds) {
    std::vector<std::string> lines;
    for (int i = 1; i <= rounds; ++i)
        for (auto& line : Round(i)) lines.push_back(std::move(line));
    return lines;
}

std::string KeyScript(const std::vector<std::string>& lines) {
    std::string script;
    for (const auto& line : lines) script += line + "{Enter}";
    return script + "exit{Enter}";
}

// The same keys as an xterm sends them (keypad mode, as curses sets it).
std::string TerminalBytes(const std::string& line) {
    if (line == "{Up}") return "\x1bOA\r";
    if (line == "{F2}") return "\x1bOQ\r";
    return line + "\r";
}

double MiB(const rusage& usage) { return static_cast<double>(usage.ru_maxrss) / KiBPerMiB; }

struct Session {
    Ended ended;
    bool completed;  // zu ended on the last line's EXIT
};

// A headless run also ends, with status 0, when its keys run out first.
Session Headless(const std::string& zu, const std::string& root, const std::vector<std::string>& lines) {
    TempFolder reportFolder;
    std::string report = (reportFolder.Path() / "report.txt").string();
    Ended ended = WaitFor(SpawnHeadless({{zu, "--root", root, "--keys", KeyScript(lines)}, {}}, report.c_str()));
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {ended, ExitedCleanly(ended) && text.find("\n-- exited 0\n") != std::string::npos};
}

// Types the lines one at a time, each once zu has answered the previous one
// (a prompt, or a question of the correction dialog).
Session Terminal(const std::string& zu, const std::string& root, const std::vector<std::string>& lines) {
    PtyChild child = SpawnOnPty({{zu, "--root", root}, {{"TERM", "xterm-256color"}}});
    ReadUntil(child, "C:\\>", SessionTimeout);
    for (const auto& line : lines) {
        child.output.clear();
        Type(child, TerminalBytes(line));
        ReadUntilQuiet(child, AnswerQuiet, SessionTimeout);
    }
    Ended ended = EndOnPty(child, "exit\r", SessionTimeout);
    return {ended, ExitedCleanly(ended)};
}

void PrintRow(const char* name, const Session& s) {
    std::printf("  %-38s %8.2f MiB%s\n", name, MiB(s.ended.usage), s.completed ? "" : "   (did not end on EXIT)");
}

}  // namespace

int main(int argc, char** argv) {
    const char* zuGiven = nullptr;
    int rounds = DefaultRounds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zu") == 0 && i + 1 < argc) zuGiven = argv[++i];
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--zu PATH] [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    std::string zu = ZuBinary(argv[0], zuGiven);
    std::vector<std::string> lines = SessionLines(rounds);
    Session headless{}, terminal{};
    {
        TempFolder root;
        headless = Headless(zu, root.Path().string(), lines);
    }
    {
        TempFolder root;
        terminal = Terminal(zu, root.Path().string(), lines);
    }
    std::printf("Peak memory of a session of %zu lines (ru_maxrss)\n", lines.size() + 1);
    PrintRow("zu headless (--keys)", headless);
    PrintRow("zu in a terminal (pty)", terminal);
    return headless.completed && terminal.completed ? 0 : 1;
}
