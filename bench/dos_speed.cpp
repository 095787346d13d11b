// Real DOS programs in zu beside DOSBox: the CPU-bound loop (bench/dos/loop.asm,
// about 262 million instructions) in zu and in DOSBox with core=dynamic and
// cycles=max, each less its own start; the start of a small .COM in zu; and
// the CPU time zu takes while a program waits for a key on a terminal.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProcess.hpp"

namespace zu::bench {
namespace {

namespace fs = std::filesystem;
// 262,147,003 instructions, the fixed numerator for both emulators; neither one counts them, so it
// must agree with loop.com.
constexpr double LoopInstructions = 1000.0 * (65536 * 4 + 3) + 3;
constexpr int Rounds = 3;
constexpr int Starts = 100;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The clock runs from before the fork until the child is reaped. A failed run throws, so that a
// program which could not start (status 127) never passes for a very fast one.
double TimeRun(const Command& command) {
    auto start = Clock::now();
    Ended ended = WaitFor(SpawnHeadless(command));
    if (!ExitedCleanly(ended)) throw std::runtime_error("a run failed: " + command.argv[0]);
    return Seconds(start);
}

// Other work on the machine can only add time, so the smallest of the rounds is the closest to the
// real cost.
double BestOf(const Command& command) {
    double best = 1e9;
    for (int i = 0; i < Rounds; ++i) best = std::min(best, TimeRun(command));
    return best;
}

// EXIT is appended to whatever is typed, so the session ends by itself. Empty keys give a bare
// start and exit, the baseline CpuLoop subtracts.
Command Zu(const fs::path& root, const std::string& keys) {
    return {{ZU_BINARY_PATH, "--root", root.string(), "--keys", keys + "EXIT{Enter}"}, {}};
}

// The -c commands run in the order given: mount, change to C:, the program if there is one, exit.
// The dummy SDL drivers let it run without a display or sound device.
Command DosBox(const fs::path& root, const std::string& program) {
    Command c{{"dosbox", "-conf", (root / "fast.conf").string(), "-c", "mount c " + root.string(), "-c", "c:"},
              {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}};
    if (!program.empty()) c.argv.insert(c.argv.end(), {"-c", program});
    c.argv.insert(c.argv.end(), {"-c", "exit"});
    return c;
}

std::string Repeat(const std::string& line, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += line;
    return keys;
}

// Subtracting the idle session leaves the loop alone: 1.5 s with a start of 0.2 s is 1.3 s, about
// 202 million instructions per second.
void CpuLoop(const fs::path& root) {
    const double zuIdle = BestOf(Zu(root, "")), zuLoop = BestOf(Zu(root, "LOOP{Enter}"));
    const double boxIdle = BestOf(DosBox(root, "")), boxLoop = BestOf(DosBox(root, "LOOP"));
    std::printf("loop.com, %.0f million instructions, best of %d:\n", LoopInstructions / 1e6, Rounds);
    std::printf("  zu      %.3f s (%.3f s less its start of %.3f s): %.0f million instructions per second\n", zuLoop,
                zuLoop - zuIdle, zuIdle, LoopInstructions / (zuLoop - zuIdle) / 1e6);
    std::printf("  DOSBox  %.3f s (%.3f s less its start of %.3f s): %.0f million instructions per second\n", boxLoop,
                boxLoop - boxIdle, boxIdle, LoopInstructions / (boxLoop - boxIdle) / 1e6);
}

// REM lines cost the same typing and reading of a line but start no program, so the difference is
// the start itself. With 0.30 s for 100 TINY lines and 0.10 s for 100 REM lines, a start takes 2
// ms.
void Starting(const fs::path& root) {
    const double one = BestOf(Zu(root, "TINY{Enter}")), none = BestOf(Zu(root, "REM{Enter}"));
    const double many = BestOf(Zu(root, Repeat("TINY{Enter}", Starts)));
    const double lines = BestOf(Zu(root, Repeat("REM{Enter}", Starts)));
    std::printf("start of tiny.com in zu (the interpreter's own line, REM, taken off):\n");
    std::printf("  the first in a session %.2f ms (the x86 core made), each after it %.3f ms (%d starts)\n",
                (one - none) * 1e3, (many - lines) / Starts * 1e3, Starts);
}

// Fields 14 and 15 of the stat file are user and system time in clock ticks, summed over the
// process's threads. At 100 ticks a second, 25 ticks give 0.25 s. Fields are split at spaces, so
// the program's name must not contain one.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    long user = 0, system = 0;
    stat >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Idle(const fs::path& root) {
    PtyChild child = SpawnOnPty({{ZU_BINARY_PATH, "--root", root.string()}, {{"TERM", "xterm"}}});
    if (!ReadUntil(child, "C:\\>", Milliseconds(5000))) throw std::runtime_error("zu did not start");
    Type(child, "WAITKEY\r");
    // Lets the program start and finish drawing, so that this work falls before the first reading
    // and not into the wait.
    ReadUntilQuiet(child, Milliseconds(300), Milliseconds(3000));
    const double before = CpuSeconds(child.pid);
    constexpr double Waiting = 2.0;
    usleep(static_cast<useconds_t>(Waiting * 1e6));
    const double used = CpuSeconds(child.pid) - before;
    Type(child, "k");
    // Waits for the output to settle after the key, so that EXIT is typed at the prompt and not
    // into the program.
    ReadUntilQuiet(child, Milliseconds(300), Milliseconds(3000));
    EndOnPty(child, "EXIT\r", Milliseconds(5000));
    std::printf("waitkey.com waiting for a key in zu on a terminal: %.2f s of CPU in %.1f s\n", used, Waiting);
}

}  // namespace
}  // namespace zu::bench

int main() {
    using namespace zu::bench;
    // Must come before the first child is started, since children inherit the CPU set.
    const std::string cpus = PinToCpus(2);
    TempFolder root;
    for (const auto& entry : fs::directory_iterator(DOS_PROGRAMS_PATH))
        fs::copy_file(entry.path(), root.Path() / entry.path().filename());
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // DOSBox reads them.
    std::ofstream(root.Path() / "fast.conf") << "[cpu]\ncore=dynamic\ncycles=max\n[midi]\nmpu401=none\nmididevice=none\n";
    if (!cpus.empty()) std::printf("on CPUs %s\n", cpus.c_str());
    CpuLoop(root.Path());
    Starting(root.Path());
    Idle(root.Path());
}
