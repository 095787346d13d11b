// Output throughput of a command run in a shell: `seq 1 2000000`, and about
// 50 MB of `ls -lR --color=always /usr` (listed once into a file, repeated
// up to 50 MB when /usr lists less, and printed with cat), at 80x25 and
// 200x60, through zu beside its peers:
//   reader   the command on a pty of the benchmark's own, whose output it
//            reads and discards (what the pty itself costs)
//   zu       typed at the prompt of `zu --shell bash`, itself on a pty whose
//            output the benchmark discards, as a terminal would show it
//   relay    the same with bare_relay, which only copies between its
//            terminal and bash's pty: what the second pty costs any program
//            in front of a shell
//   rlwrap   the same with `rlwrap bash --noediting`
//   tmux     run in a detached tmux session of that size
// Each peer times the command inside its shell (bash's EPOCHREALTIME before
// and after), so start-up and prompts are not counted. The peers take turns,
// round after round; the figures are medians, and each ratio is the reader's
// time over the peer's (1 keeps up with the pty, more is faster).
//
//   output_throughput [--zu PATH] [--runs N] [--listing-mb N] [--peers reader,zu,relay,rlwrap,tmux] [--each]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.hpp"

#ifndef ZU_BINARY_PATH
#define ZU_BINARY_PATH "zu"
#endif
#ifndef BARE_RELAY_PATH
#define BARE_RELAY_PATH "bare_relay"
#endif

namespace {

using namespace std::chrono_literals;
using zu::bench::Clock;
using zu::bench::Command;
using zu::bench::Milliseconds;
using zu::bench::PtyChild;

namespace fs = std::filesystem;

constexpr auto PromptLimit = 15s;
constexpr auto CommandLimit = 120s;
constexpr auto SettleAfterPrompt = 100ms;
constexpr std::size_t ReadBytes = 64 * 1024;
constexpr std::string_view Prompt = "READY$ ";

struct Size {
    int columns;
    int rows;
    std::string Name() const { return std::to_string(columns) + "x" + std::to_string(rows); }
};

struct Workload {
    std::string name;
    std::string command;  // as typed after the timing function's name
    std::size_t bytes;    // what the command prints, before the pty's CR
};

struct Options {
    std::string zu = ZU_BINARY_PATH;
    int runs = 3;
    std::size_t listingBytes = 50'000'000;
    std::string peers = "reader,zu,relay,rlwrap,tmux";
    bool each = false;  // every round's time on standard error as well
};

// The folder of one benchmark run: a home with a .bashrc that gives the
// prompt and the timing function, the listing, the file each run's times go to.
class Bench {
public:
    explicit Bench(const Options& options) : options_(options) {
        char pattern[] = "/tmp/zu-throughput-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ / "home");
        WriteFile(root_ / "timed.sh",
                  "zb() { local s=$EPOCHREALTIME; \"$@\"; local e=$EPOCHREALTIME; echo \"$s $e\" > " +
                      (root_ / "result").string() + "; }\n");
        WriteFile(root_ / "home" / ".bashrc",
                  ". " + (root_ / "timed.sh").string() + "\nPS1='" + std::string(Prompt) + "'\nHISTFILE=/dev/null\n");
    }
    ~Bench() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    std::vector<Workload> Workloads() {
        std::size_t seqBytes = 0;
        for (int i = 1; i <= 2'000'000; ++i) seqBytes += std::to_string(i).size() + 1;
        return {{"seq 1 2000000", "seq 1 2000000", seqBytes}, MakeListing()};
    }

    // Seconds the command took, as its shell timed it; a negative value when it failed.
    double Reader(const Workload& work, Size size) {
        Clear();
        PtyChild child = Spawn(
            {"bash", "--norc", "--noprofile", "-c", ". " + (root_ / "timed.sh").string() + "; zb " + work.command},
            size);
        Discard(child.master);
        close(child.master);
        zu::bench::WaitFor(child.pid);
        return Result();
    }

    double Interactive(const std::vector<std::string>& argv, const Workload& work, Size size) {
        Clear();
        PtyChild child = Spawn(argv, size);
        double seconds = -1;
        if (zu::bench::ReadUntil(child, Prompt, PromptLimit)) {
            DiscardUntilQuiet(child.master);
            const double cpuBefore = CpuSeconds(child.pid);
            zu::bench::Type(child, "zb " + work.command + "\r");
            if (DiscardUntilResult(child.master)) seconds = Result();
            lastCpu_ = CpuSeconds(child.pid) - cpuBefore;
            DiscardUntilQuiet(child.master);
        }
        zu::bench::EndOnPty(child, "exit\r", 10s);
        return seconds;
    }

    double Tmux(const Workload& work, Size size) {
        Clear();
        const std::string socket = "zu-throughput-" + std::to_string(getpid());
        Command start{{"tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", std::to_string(size.columns),
                       "-y", std::to_string(size.rows), "bash", "--norc", "--noprofile", "-c",
                       ". " + (root_ / "timed.sh").string() + "; zb " + work.command},
                      Environment()};
        zu::bench::WaitFor(zu::bench::SpawnHeadless(start));
        const auto deadline = Clock::now() + CommandLimit;
        while (!ResultReady() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
        Command stop{{"tmux", "-L", socket, "kill-server"}, Environment()};
        const int devNull = open("/dev/null", O_WRONLY);
        const int savedErr = dup(STDERR_FILENO);
        dup2(devNull, STDERR_FILENO);  // "no server running" once the session has ended
        zu::bench::WaitFor(zu::bench::SpawnHeadless(stop));
        dup2(savedErr, STDERR_FILENO);
        close(savedErr);
        close(devNull);
        return ResultReady() ? Result() : -1;
    }

    // The CPU time the last interactive peer itself (not its children) took for the command.
    double LastCpu() const { return lastCpu_; }

private:
    // User and system time of a process so far, from /proc.
    static double CpuSeconds(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t afterName = text.rfind(')');
        if (afterName == std::string::npos) return 0;
        std::istringstream fields(text.substr(afterName + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::atof(field.c_str());  // utime, stime
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::vector<std::pair<std::string, std::string>> Environment() const {
        const std::string home = (root_ / "home").string();
        return {{"HOME", home},
                {"XDG_DATA_HOME", home + "/.local/share"},
                {"XDG_CONFIG_HOME", home + "/.config"},
                {"TERM", "xterm-256color"},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", "C.UTF-8"}};
    }

    PtyChild Spawn(const std::vector<std::string>& argv, Size size) const {
        winsize window{};
        window.ws_col = static_cast<unsigned short>(size.columns);
        window.ws_row = static_cast<unsigned short>(size.rows);
        PtyChild child;
        child.pid = forkpty(&child.master, nullptr, nullptr, &window);
        if (child.pid < 0) throw std::runtime_error("forkpty failed");
        if (child.pid == 0) {
            const std::string rc = (root_ / "home").string();
            if (chdir(rc.c_str()) != 0) _exit(zu::bench::NotStarted);
            zu::bench::ExecOrDie({argv, Environment()});
        }
        return child;
    }

    // The listing, repeated up to the size asked for when /usr lists less.
    Workload MakeListing() {
        const fs::path part = root_ / "usr.part";
        const fs::path listing = root_ / "usr.listing";
        Command ls{{"sh", "-c", "ls -lR --color=always /usr 2>/dev/null"}, {}};
        zu::bench::WaitFor(zu::bench::SpawnHeadless(ls, part.c_str()));
        std::ifstream in(part, std::ios::binary);
        const std::string once((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (once.empty()) throw std::runtime_error("ls -lR /usr printed nothing");
        std::string text;
        while (text.size() < options_.listingBytes) text += once;
        text.resize(options_.listingBytes);
        WriteFile(listing, text);
        fs::remove(part);
        const double mb = static_cast<double>(text.size()) / 1e6;
        char name[128];
        std::snprintf(name, sizeof name, "ls -lR /usr, %.0f MB%s", mb, once.size() < text.size() ? " (repeated)" : "");
        return {name, "cat " + listing.string(), text.size()};
    }

    void Clear() { fs::remove(root_ / "result"); }

    bool ResultReady() const {
        std::ifstream in(root_ / "result");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return !text.empty() && text.back() == '\n';
    }

    double Result() const {
        std::ifstream in(root_ / "result");
        double start = 0, end = 0;
        if (!(in >> start >> end)) return -1;
        return end - start;
    }

    // Until the terminal closes.
    static void Discard(int master) {
        static char buffer[ReadBytes];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
        }
    }

    static void DiscardUntilQuiet(int master) {
        static char buffer[ReadBytes];
        const int quietMs = static_cast<int>(Milliseconds(SettleAfterPrompt).count());
        for (pollfd fd{master, POLLIN, 0}; poll(&fd, 1, quietMs) > 0;)
            if (read(master, buffer, sizeof buffer) <= 0) return;
    }

    bool DiscardUntilResult(int master) const {
        static char buffer[ReadBytes];
        const auto deadline = Clock::now() + CommandLimit;
        while (Clock::now() < deadline) {
            pollfd fd{master, POLLIN, 0};
            const int ready = poll(&fd, 1, 20);
            if (ready < 0 && errno != EINTR) return false;
            if (ready > 0 && read(master, buffer, sizeof buffer) <= 0) return false;
            if (ready == 0 && ResultReady()) return true;
        }
        return false;
    }

    Options options_;
    fs::path root_;
    double lastCpu_ = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--each") {
            options.each = true;
            continue;
        }
        if (i + 1 == argc) throw std::runtime_error("option " + name + " needs a value");
        const char* value = argv[++i];
        if (name == "--zu") options.zu = fs::absolute(value).string();  // the peers start in a home of their own
        else if (name == "--runs") options.runs = std::max(1, std::atoi(value));
        else if (name == "--peers") options.peers = value;
        else if (name == "--listing-mb")
            options.listingBytes = static_cast<std::size_t>(std::max(1, std::atoi(value))) * 1'000'000;
        else throw std::runtime_error("unknown option " + name);
    }
    return options;
}

struct Peer {
    std::string name;
    std::vector<std::string> argv;  // empty for the reader and tmux, run their own way
};

double RunPeer(Bench& bench, const Peer& peer, const Workload& work, Size size) {
    if (peer.name == "reader") return bench.Reader(work, size);
    if (peer.name == "tmux") return bench.Tmux(work, size);
    return bench.Interactive(peer.argv, work, size);
}

std::string Cell(double seconds, double reader) {
    char text[64];
    if (seconds <= 0) std::snprintf(text, sizeof text, "failed");
    else if (reader <= 0) std::snprintf(text, sizeof text, "%.3f s", seconds);
    else std::snprintf(text, sizeof text, "%.3f s (%.2f)", seconds, reader / seconds);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        Bench bench(options);
        const std::vector<Workload> workloads = bench.Workloads();
        const std::vector<Size> sizes = {{80, 25}, {200, 60}};
        const std::vector<Peer> peers = {{"reader", {}},
                                         {"zu", {options.zu, "--shell", "bash"}},
                                         {"relay", {BARE_RELAY_PATH}},
                                         {"rlwrap", {"rlwrap", "bash", "--noediting"}},
                                         {"tmux", {}}};
        // times[workload][size][peer]
        std::map<std::string, std::map<std::string, std::map<std::string, std::vector<double>>>> times, cpu;
        for (int run = 0; run < options.runs; ++run)
            for (const Workload& work : workloads)
                for (Size size : sizes)
                    for (const Peer& peer : peers) {
                        if (("," + options.peers + ",").find("," + peer.name + ",") == std::string::npos) continue;
                        const double seconds = RunPeer(bench, peer, work, size);
                        if (options.each)
                            std::fprintf(stderr, "round %d  %-30s %-8s %-8s %.3f s\n", run + 1, work.name.c_str(),
                                         size.Name().c_str(), peer.name.c_str(), seconds);
                        if (seconds <= 0) continue;
                        times[work.name][size.Name()][peer.name].push_back(seconds);
                        if (!peer.argv.empty()) cpu[work.name][size.Name()][peer.name].push_back(bench.LastCpu());
                    }

        std::printf("%d runs each, medians; (ratio) = the reader's time / the peer's\n", options.runs);
        std::printf("%-30s %-8s %-10s %-18s %-18s %-18s %-18s %s\n", "command", "size", "reader", "zu", "relay",
                    "rlwrap", "tmux", "reader MB/s");
        bool met = true;
        for (const Workload& work : workloads)
            for (Size size : sizes) {
                auto& row = times[work.name][size.Name()];
                auto median = [&](const std::string& peer) {
                    return row[peer].empty() ? -1.0 : zu::bench::Median(row[peer]);
                };
                const double reader = median("reader");
                const double zu = median("zu");
                std::printf("%-30s %-8s %-10s %-18s %-18s %-18s %-18s %.1f\n", work.name.c_str(), size.Name().c_str(),
                            Cell(reader, -1).c_str(), Cell(zu, reader).c_str(), Cell(median("relay"), reader).c_str(),
                            Cell(median("rlwrap"), reader).c_str(), Cell(median("tmux"), reader).c_str(),
                            reader > 0 ? static_cast<double>(work.bytes) / reader / 1e6 : 0.0);
                met = met && reader > 0 && zu > 0 && reader / zu >= 0.9;
            }
        std::printf("\nCPU time of the front end's own process while the command ran (medians):\n");
        for (const Workload& work : workloads)
            for (Size size : sizes) {
                auto& row = cpu[work.name][size.Name()];
                std::printf("%-30s %-8s", work.name.c_str(), size.Name().c_str());
                for (const char* peer : {"zu", "relay", "rlwrap"})
                    if (!row[peer].empty()) std::printf("  %s %.3f s", peer, zu::bench::Median(row[peer]));
                std::printf("\n");
            }
        std::printf("target: zu at least 0.9 of the reader at every size: %s\n", met ? "met" : "not met");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "output_throughput: %s\n", e.what());
        return 1;
    }
}
