// Start-up to the first prompt: zu headless (its run ends when the interpreter
// waits for its first key), zu in a terminal, and bash --norc -i as the peer,
// both on a pseudo-terminal and timed from the fork until the prompt appears.
//
//   startup_bench [--zu PATH] [--runs N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchProcess.hpp"

namespace {

using namespace zu::bench;

constexpr int DefaultRuns = 30;
constexpr int DefaultCpus = 2;  // the benchmark and the program it runs, each on a CPU of its own
constexpr std::string_view ZuPrompt = "C:\\>";
constexpr std::string_view BashPrompt = "zu-bench-prompt$ ";
constexpr Milliseconds PromptTimeout{10'000};
constexpr Milliseconds ExitTimeout{5'000};

struct Figures {
    std::vector<double> ms;
    int failures = 0;
};

double Since(Clock::time_point start) { return Milliseconds(Clock::now() - start).count(); }

// One run; a negative time is a run that went wrong.
double ZuHeadless(const std::string& zu, const std::string& root) {
    auto start = Clock::now();
    pid_t pid = SpawnHeadless({{zu, "--root", root, "--keys", ""}, {}});
    Ended ended = WaitFor(pid);
    double ms = Since(start);
    return ExitedCleanly(ended) ? ms : -1;
}

double PromptOnPty(const Command& command, std::string_view prompt, std::string_view exitLine) {
    auto start = Clock::now();
    PtyChild child = SpawnOnPty(command);
    bool seen = ReadUntil(child, prompt, PromptTimeout);
    double ms = Since(start);
    Ended ended = EndOnPty(child, exitLine, ExitTimeout);
    return seen && ExitedCleanly(ended) ? ms : -1;
}

double ZuTerminal(const std::string& zu, const std::string& root) {
    return PromptOnPty({{zu, "--root", root}, {{"TERM", "xterm-256color"}}}, ZuPrompt, "exit\r");
}

// No rc file and no history file, so bash does the least it can do.
double Bash(const std::string& home) {
    Command bash{
        {"bash", "--norc", "--noprofile", "-i"},
        {{"PS1", std::string(BashPrompt)}, {"HISTFILE", "/dev/null"}, {"HOME", home}, {"TERM", "xterm-256color"}}};
    return PromptOnPty(bash, BashPrompt, "exit\r");
}

Figures Measure(int runs, const std::function<double()>& once) {
    Figures f;
    once();  // warm the page cache and create the dictionary file
    for (int i = 0; i < runs; ++i) {
        double ms = once();
        if (ms < 0) ++f.failures;
        else f.ms.push_back(ms);
    }
    return f;
}

void PrintRow(const char* name, const Figures& f) {
    if (f.ms.empty()) {
        std::printf("  %-34s   no successful run (%d failed)\n", name, f.failures);
        return;
    }
    auto [lo, hi] = std::minmax_element(f.ms.begin(), f.ms.end());
    std::printf("  %-34s %8.2f %8.2f %8.2f", name, Median(f.ms), *lo, *hi);
    if (f.failures > 0) std::printf("   (%d runs failed)", f.failures);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const char* zuGiven = nullptr;
    int runs = DefaultRuns;
    int cpus = DefaultCpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zu") == 0 && i + 1 < argc) zuGiven = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cpus") == 0 && i + 1 < argc) cpus = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--zu PATH] [--runs N] [--cpus N (0: any)]\n", argv[0]);
            return 2;
        }
    }
    std::string pinned = PinToCpus(cpus);
    std::string zu = ZuBinary(argv[0], zuGiven);
    TempFolder root;
    TempFolder home;
    std::string rootPath = root.Path().string();

    Figures headless = Measure(runs, [&] { return ZuHeadless(zu, rootPath); });
    Figures terminal = Measure(runs, [&] { return ZuTerminal(zu, rootPath); });
    Figures bash = Measure(runs, [&] { return Bash(home.Path().string()); });

    std::printf("Start-up to the first prompt, %d runs each, ms%s%s\n", runs, pinned.empty() ? "" : ", on CPUs ",
                pinned.c_str());
    std::printf("  %-34s %8s %8s %8s\n", "", "median", "min", "max");
    PrintRow("zu headless (--keys '')", headless);
    PrintRow("zu in a terminal (pty, \"C:\\>\")", terminal);
    PrintRow("bash --norc -i (pty, PS1)", bash);
    if (!terminal.ms.empty() && !bash.ms.empty())
        std::printf("  zu in a terminal / bash: %.2f\n", Median(terminal.ms) / Median(bash.ms));
    bool ok = headless.failures == 0 && terminal.failures == 0 && bash.failures == 0;
    return ok ? 0 : 1;
}
