#pragma once
// The zu binary as a child process under the test's control: output through
// pipes, a deadline, a kill at a chosen moment, a file-size limit, and the
// child's peak memory as the kernel counted it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/RunZu.hpp"

namespace zu::e2e {

struct ChildRun {
    std::vector<std::string> command;        // the program and its arguments
    std::filesystem::path workingDirectory;  // empty: the test's own
    std::chrono::milliseconds patience{20000};
    std::optional<std::chrono::microseconds> killAfter;  // SIGKILL this long after the start
    std::optional<unsigned long> fileSizeLimit;          // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
    std::optional<unsigned> user;                        // run as this user and group (a test run as root)
    bool watchPeak = false;                              // follow the child's VmHWM while it runs
    std::function<void(int pid)> watch;                  // called about once a millisecond while it runs
};

struct ChildResult {
    std::string out;
    std::string err;
    int exitCode = -1;      // when it exited
    int signal = 0;         // when a signal ended it
    bool timedOut = false;  // killed because it outlived its patience
    // The child's own high-water mark (VmHWM) as last seen while it ran, when
    // watched. ru_maxrss would not do: it counts the forked copy of this test
    // process before the exec as the child's memory.
    long peakKilobytes = 0;
    double seconds = 0;

    bool Exited() const { return exitCode >= 0; }
    // The output read as zu's headless report.
    ZuResult Report() const { return {out, err, exitCode}; }
    std::string Describe() const;  // how it ended, for failure messages
};

ChildResult RunChild(const ChildRun& run);

// zu headless in root with a key script from a file.
ChildRun ZuWithScriptFile(const std::filesystem::path& root, const std::filesystem::path& script,
                          const std::vector<std::string>& extra = {});

// Whether this test binary, and so the zu beside it, was built with AddressSanitizer.
bool SanitizedBuild();

}  // namespace zu::e2e
