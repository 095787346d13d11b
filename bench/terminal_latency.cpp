// Keystroke-to-echo latency in a real pseudo-terminal, zu beside bash's
// readline and a bare echo program (what the terminal itself costs): each
// program is started on a pty, the prompt awaited, and characters typed at
// the end of the line one at a time, each after the echo of the one before;
// the programs take turns, 50 keys a run. Reports the median and 90th
// percentile latency, the bytes the program wrote per key and its CPU time
// per key: from the child's rusage, less that of a run that types nothing,
// and, steadier, from the scheduler's count of the child's time on a CPU
// while it was being typed at. The benchmark and its children keep to two
// CPUs unless told otherwise.
//
//   terminal_latency [--zu PATH] [--keys N] [--cpus N (0: any)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProcess.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZU_BINARY_PATH
#define ZU_BINARY_PATH "zu"
#endif
#ifndef RAW_ECHO_PATH
#define RAW_ECHO_PATH "raw_echo"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using zu::bench::Percentile;

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr int KeysPerLine = 50;  // well inside zu's 127 characters and one row
constexpr auto PromptLimit = 10s;
constexpr auto EchoLimit = 2s;
constexpr auto Quiet = 3ms;
constexpr auto Settle = 100ms;
constexpr int BaselineRuns = 3;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string prompt;     // what shows the program is ready
    std::string clearLine;  // the key that empties the line
};

struct Figures {
    std::vector<double> latencyUs;
    std::size_t bytes = 0;
    double cpuUs = 0;        // the whole run (or the typing alone, once measured), from rusage
    double typingCpuUs = 0;  // while typed at, from /proc/PID/schedstat
    bool ok = false;
    std::string error;
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double CpuUs(const rusage& r) {
    auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return us(r.ru_utime) + us(r.ru_stime);
}

class PtyChild {
public:
    explicit PtyChild(const Program& p) {
        winsize size{};
        size.ws_col = Columns;
        size.ws_row = Rows;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("PS1", "bench> ", 1);
            std::vector<char*> args;
            for (const std::string& a : p.argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~PtyChild() {
        if (master_ >= 0) close(master_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    // Nanoseconds the child has run on a CPU so far (its first thread only).
    double CpuNs() const { return zu::bench::CpuNanoseconds(pid_); }

    // Reads what is there within the time; false at end of output.
    bool ReadFor(Clock::duration limit, std::string& into) {
        pollfd fd{master_, POLLIN, 0};
        int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(limit).count());
        if (poll(&fd, 1, ms) <= 0) return true;
        char buffer[8192];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    bool AwaitText(const std::string& text, Clock::duration limit, std::string& seen) {
        auto end = Clock::now() + limit;
        while (seen.find(text) == std::string::npos) {
            if (Clock::now() > end || !ReadFor(10ms, seen)) return false;
        }
        return true;
    }
    // Reads until the program has been silent for the given time.
    std::size_t AwaitQuiet(Clock::duration quiet) {
        std::string got;
        for (;;) {
            std::size_t before = got.size();
            if (!ReadFor(quiet, got) || got.size() == before) return got.size();
        }
    }
    void Type(const std::string& bytes) {
        if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
    }
    // Waits for the end and returns its CPU time.
    double Reap() {
        std::string rest;
        auto end = Clock::now() + 5s;
        while (Clock::now() < end && ReadFor(20ms, rest)) {}
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, 0, &usage) != pid_) return -1;
        reaped_ = true;
        return CpuUs(usage);
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

char KeyNumber(int i) { return static_cast<char>('a' + i % 26); }

Figures Run(const Program& p, int keys) {
    Figures f;
    PtyChild child(p);
    std::string seen;
    if (!child.Started() || !child.AwaitText(p.prompt, PromptLimit, seen)) {
        f.error = "no prompt from " + p.name;
        return f;
    }
    child.AwaitQuiet(Settle);
    double cpuBefore = child.CpuNs();
    for (int i = 0; i < keys; ++i) {
        if (i > 0 && i % KeysPerLine == 0) {
            child.Type(p.clearLine);
            child.AwaitQuiet(Settle);
        }
        std::string key(1, KeyNumber(i));
        std::string echo;
        auto sent = Clock::now();
        child.Type(key);
        if (!child.AwaitText(key, EchoLimit, echo)) {
            f.error = "no echo of key " + std::to_string(i + 1) + " from " + p.name;
            return f;
        }
        f.latencyUs.push_back(Microseconds(Clock::now() - sent));
        f.bytes += echo.size() + child.AwaitQuiet(Quiet);
    }
    f.typingCpuUs = (child.CpuNs() - cpuBefore) / 1e3;
    child.Type(p.clearLine);
    child.AwaitQuiet(Settle);
    child.Type("exit\r");
    f.cpuUs = child.Reap();
    f.ok = f.cpuUs >= 0;
    if (!f.ok) f.error = p.name + " did not end";
    return f;
}

struct Result {
    Figures typed;
    double baselineCpuUs = 0;
};

struct Measured {
    const Program* program;
    Result result;
};

// One more run's figures on top of those so far.
void Add(Figures& total, const Figures& run) {
    total.latencyUs.insert(total.latencyUs.end(), run.latencyUs.begin(), run.latencyUs.end());
    total.bytes += run.bytes;
    total.cpuUs += run.cpuUs;
    total.typingCpuUs += run.typingCpuUs;
    total.ok = run.ok;
    total.error = run.error;
}

// The programs take turns, a run each per round, so that a machine whose
// speed drifts (other jobs, clock changes) treats them alike.
void MeasureInTurns(std::vector<Measured>& all, int keys) {
    for (Measured& m : all) {
        std::vector<double> baseline;
        for (int i = 0; i < BaselineRuns; ++i) {
            Figures b = Run(*m.program, 0);
            if (b.ok) baseline.push_back(b.cpuUs);
        }
        m.result.baselineCpuUs = Percentile(baseline, 0.5);
    }
    const int rounds = std::max(1, keys / KeysPerLine);
    for (int round = 0; round < rounds; ++round) {
        int roundKeys = keys / rounds + (round < keys % rounds ? 1 : 0);
        for (Measured& m : all) {
            if (round > 0 && !m.result.typed.ok) continue;
            Add(m.result.typed, Run(*m.program, roundKeys));
        }
    }
    // Each run's CPU less that of a run typing nothing: the CPU of the typing.
    for (Measured& m : all) m.result.typed.cpuUs -= m.result.baselineCpuUs * rounds;
}

void Report(const std::vector<Measured>& all, int keys, const std::string& pinned) {
    auto row = [&](const char* what, auto figure, const char* unit) {
        std::printf("%-28s", what);
        for (const Measured& m : all) std::printf(" %12.1f", figure(m.result));
        std::printf("  %s\n", unit);
    };
    std::printf("%d keys typed at the end of the line, one at a time, on an %dx%d pty (TERM=xterm-256color)%s%s\n\n",
                keys, Columns, Rows, pinned.empty() ? "" : ", on CPUs ", pinned.c_str());
    std::printf("%-28s", "");
    for (const Measured& m : all) std::printf(" %12s", m.program->name.c_str());
    std::printf("\n");
    row(
        "latency, median", [](const Result& r) { return Percentile(r.typed.latencyUs, 0.5); }, "us");
    row(
        "latency, 90th percentile", [](const Result& r) { return Percentile(r.typed.latencyUs, 0.9); }, "us");
    row(
        "bytes written per key", [keys](const Result& r) { return static_cast<double>(r.typed.bytes) / keys; },
        "bytes");
    row(
        "CPU per key (rusage)", [keys](const Result& r) { return r.typed.cpuUs / keys; }, "us");
    row(
        "CPU per key (schedstat)", [keys](const Result& r) { return r.typed.typingCpuUs / keys; }, "us");
    row(
        "CPU of a run typing nothing", [](const Result& r) { return r.baselineCpuUs; }, "us");
}

}  // namespace

int main(int argc, char** argv) {
    std::string zuPath = ZU_BINARY_PATH;
    int keys = 200;
    int cpus = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--zu" && i + 1 < argc) zuPath = argv[++i];
        else if (a == "--keys" && i + 1 < argc) keys = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cpus" && i + 1 < argc) cpus = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--zu PATH] [--keys N] [--cpus N (0: any)]\n", argv[0]);
            return 2;
        }
    }
    std::string pinned = zu::bench::PinToCpus(cpus);
    char folder[] = "/tmp/zu-latency-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const Program programs[] = {
        {"zu", {zuPath, "--root", folder}, "C:\\>", "\x19"},                   // Ctrl-Y clears the line
        {"bash", {"bash", "--norc", "--noprofile", "-i"}, "bench> ", "\x15"},  // Ctrl-U
        {"bare echo", {RAW_ECHO_PATH}, "echo> ", "\x15"},
    };
    std::vector<Measured> all;
    for (const Program& p : programs) all.push_back({&p, {}});
    MeasureInTurns(all, keys);
    std::filesystem::remove_all(folder);
    for (const Measured& m : all)
        if (!m.result.typed.ok) {
            std::fprintf(stderr, "terminal_latency: %s\n", m.result.typed.error.c_str());
            return 1;
        }
    Report(all, keys, pinned);
    return 0;
}
