// Enter on an unknown command word to the correction dialog on the screen,
// as a user sees it: zu --shell runs on a pty, the word and "\r" are written
// to zu's terminal, and the time is taken when the dialog's text arrives in
// zu's output. Esc then leaves the dialog and the next round begins.
//
// Beside it runs the same shell alone on a pty of its own, with the same
// start-up file, timed from Enter to its not-found message and to its next
// prompt: what the shell itself needs before anyone could ask. The two take
// turns, a round each, so that a machine whose speed drifts treats them
// alike. bash and zsh report the word through zu's not-found hook; dash and
// mksh have no hook, and zu reads their message from its screen at the next
// prompt. The benchmark and its children keep to two CPUs unless told
// otherwise.
//
//   dialog_latency [--zu PATH] [--rounds N] [--cpus N (0: any)]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProcess.hpp"

namespace {

using namespace zu::bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view Prompt = "zu> ";
constexpr std::string_view UnknownLine = "xyzzyq\r";  // far from every command: zu asks, guessing nothing
constexpr std::string_view Dialog = "has no such command.";
constexpr std::string_view LineEcho = "\n";  // the echo of Enter: zu draws the line without one
constexpr std::string_view ShellMessage = "not found";
constexpr int WarmUpRounds = 3;
constexpr auto Patience = Milliseconds(5000);
constexpr auto Settled = Milliseconds(30);

struct Shell {
    const char* name;
    const char* how;  // how zu learns of the failure
    double targetMs;
};

const Shell Shells[] = {
    {"bash", "hook", 2},
    {"zsh", "hook", 2},
    {"dash", "screen", 50},
    {"mksh", "screen", 50},
};

struct Samples {
    std::vector<double> echoMs;     // Enter to the line's echo: the shell has it (through zu: zu has handed it over)
    std::vector<double> messageMs;  // Enter to the shell's not-found message
    std::vector<double> endMs;      // Enter to zu's dialog, or to the shell's own next prompt
};

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A HOME of its own whose start-up files (all the shells') set one prompt.
void WriteStartupFiles(const fs::path& home) {
    for (const char* file : {".bashrc", ".zshrc", ".mkshrc", "env.sh"}) std::ofstream(home / file) << "PS1='zu> '\n";
}

Command ShellCommand(const std::vector<std::string>& argv, const fs::path& home) {
    return {argv,
            {{"HOME", home.string()},
             {"ZDOTDIR", home.string()},
             {"ENV", (home / "env.sh").string()},
             {"XDG_DATA_HOME", (home / "data").string()},
             {"TERM", "xterm-256color"},
             {"LANG", "C.UTF-8"},
             {"LC_ALL", "C.UTF-8"}}};
}

// Reads until the program has been silent for `quiet`, however little came.
bool Drain(PtyChild& child, Milliseconds quiet) {
    char buffer[4096];
    for (;;) {
        pollfd fd{child.master, POLLIN, 0};
        int ready = poll(&fd, 1, static_cast<int>(quiet.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return true;
        ssize_t n = ready > 0 ? read(child.master, buffer, sizeof buffer) : -1;
        if (n <= 0) return false;
        child.output.append(buffer, static_cast<std::size_t>(n));
    }
}

double Since(Clock::time_point start) { return Milliseconds(Clock::now() - start).count(); }

// One program on its pty, typed at a round at a time.
class Subject {
public:
    Subject(const Command& command, bool throughZu) : child_(SpawnOnPty(command)), throughZu_(throughZu) {}
    ~Subject() {
        if (child_.master >= 0) EndOnPty(child_, "exit\r", Patience);
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    bool Ready() { return ReadUntil(child_, Prompt, Patience) && Drain(child_, Settled); }

    // One unknown word entered; false when the expected text did not come.
    bool Round(Samples* into) {
        child_.output.clear();
        auto start = Clock::now();
        Type(child_, UnknownLine);
        if (!ReadUntil(child_, LineEcho, Patience)) return false;
        double echo = Since(start);
        if (!ReadUntil(child_, ShellMessage, Patience)) return false;
        double message = Since(start);
        if (!ReadUntil(child_, throughZu_ ? Dialog : Prompt, Patience)) return false;
        double end = Since(start);
        if (into != nullptr) {
            into->echoMs.push_back(echo);
            into->messageMs.push_back(message);
            into->endMs.push_back(end);
        }
        if (throughZu_) {
            // Out of the dialog, learning nothing. zu waits a little to tell
            // Esc from the start of a key's sequence: the next word must not
            // come before the fresh prompt, or it would follow the Esc.
            child_.output.clear();
            Type(child_, "\x1b");
            if (!ReadUntil(child_, Prompt, Patience)) return false;
        }
        return Drain(child_, Settled);
    }

    // Nanoseconds the program has run on a CPU so far (its first thread).
    double CpuNs() const { return CpuNanoseconds(child_.pid); }

    std::string Tail() const {
        return child_.output.substr(child_.output.size() > 300 ? child_.output.size() - 300 : 0);
    }

private:
    PtyChild child_;
    bool throughZu_;
};

struct Result {
    const Shell* shell;
    Samples zu;
    Samples alone;
    double zuCpuMsPerRound = 0;  // zu's own time on a CPU, the Esc and the fresh prompt included
};

bool Measure(const std::string& zuPath, const Shell& shell, int rounds, Result& result) {
    TempFolder home;
    WriteStartupFiles(home.Path());
    Subject zu(ShellCommand({zuPath, "--shell", shell.name}, home.Path()), true);
    Subject alone(ShellCommand({shell.name}, home.Path()), false);
    if (!zu.Ready() || !alone.Ready()) {
        std::fprintf(stderr, "dialog_latency: no prompt from %s\n", shell.name);
        return false;
    }
    double cpuBefore = 0;
    for (int i = 0; i < WarmUpRounds + rounds; ++i) {
        bool counted = i >= WarmUpRounds;
        if (i == WarmUpRounds) cpuBefore = zu.CpuNs();
        if (!zu.Round(counted ? &result.zu : nullptr)) {
            std::fprintf(stderr, "dialog_latency: no dialog from zu --shell %s; last output:\n%s\n", shell.name,
                         zu.Tail().c_str());
            return false;
        }
        if (!alone.Round(counted ? &result.alone : nullptr)) {
            std::fprintf(stderr, "dialog_latency: no prompt after the message from %s\n", shell.name);
            return false;
        }
    }
    result.zuCpuMsPerRound = (zu.CpuNs() - cpuBefore) / 1e6 / rounds;
    return true;
}

std::string MedianAndP90(const std::vector<double>& v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f / %.2f", Percentile(v, 0.5), Percentile(v, 0.9));
    return text;
}

void Report(const std::vector<Result>& results, int rounds, const std::string& pinned) {
    std::printf(
        "Enter on an unknown command word to the dialog's text in zu's output, %d rounds on an %dx%d pty"
        " (TERM=xterm-256color)%s%s; milliseconds\n\n",
        rounds, TerminalColumns, TerminalRows, pinned.empty() ? "" : ", on CPUs ", pinned.c_str());
    std::printf("%-6s %-7s %15s %7s %5s %15s %8s\n", "shell", "failure", "zu: dialog", "target", "met", "alone: prompt",
                "zu CPU");
    std::printf("%-6s %-7s %15s %7s %5s %15s %8s\n", "", "", "median / p90", "", "", "median / p90", "a round");
    for (const Result& r : results) {
        bool met = Percentile(r.zu.endMs, 0.5) <= r.shell->targetMs;
        std::printf("%-6s %-7s %15s %7.0f %5s %15s %8.3f\n", r.shell->name, r.shell->how,
                    MedianAndP90(r.zu.endMs).c_str(), r.shell->targetMs, met ? "yes" : "no",
                    MedianAndP90(r.alone.endMs).c_str(), r.zuCpuMsPerRound);
    }
    std::printf("\nThe way there, medians from Enter: the line echoed, the shell's message, the end\n");
    std::printf("%-6s %24s %24s\n", "", "through zu (to dialog)", "alone (to prompt)");
    for (const Result& r : results) {
        auto stages = [](const Samples& s) {
            char text[48];
            std::snprintf(text, sizeof text, "%.2f  %.2f  %.2f", Percentile(s.echoMs, 0.5),
                          Percentile(s.messageMs, 0.5), Percentile(s.endMs, 0.5));
            return std::string(text);
        };
        std::printf("%-6s %24s %24s\n", r.shell->name, stages(r.zu).c_str(), stages(r.alone).c_str());
    }
    std::printf(
        "\nalone: the shell on a pty of its own with the same start-up file, to its next prompt (what the\n"
        "shell itself takes); zu CPU: zu's own time on a CPU per round (schedstat), the Esc and the fresh\n"
        "prompt after the dialog included.\n");
}

}  // namespace

int main(int argc, char** argv) {
    const char* zuGiven = nullptr;
    int rounds = 50;
    int cpus = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--zu" && i + 1 < argc) zuGiven = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cpus" && i + 1 < argc) cpus = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--zu PATH] [--rounds N] [--cpus N (0: any)]\n", argv[0]);
            return 2;
        }
    }
    std::string zuPath = ZuBinary(argv[0], zuGiven);
    std::string pinned = PinToCpus(cpus);
    std::vector<Result> results;
    for (const Shell& shell : Shells) {
        if (!Installed(shell.name)) {
            std::printf("%s is not installed: left out\n", shell.name);
            continue;
        }
        Result result{&shell, {}, {}};
        if (!Measure(zuPath, shell, rounds, result)) return 1;
        results.push_back(std::move(result));
    }
    Report(results, rounds, pinned);
    return 0;
}
