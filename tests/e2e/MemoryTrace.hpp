#pragma once
// The anonymous memory (heap and stacks) of a zu child as it works through a
// key script file, sampled against how far it has read the script. Library
// pages and the kernel's high-water mark move with the machine's load; the
// anonymous resident size at a known point of the script does not.
#include <filesystem>
#include <string>
#include <vector>

namespace zu::e2e {

struct MemorySample {
    double progress;  // share of the script read, 0 to 1
    long anonKilobytes;
};

class MemoryTrace {
public:
    MemoryTrace(std::filesystem::path program, std::filesystem::path script);

    // ChildRun::watch: takes a sample once the child runs the program; only
    // those of the last reading of the script are kept.
    void Sample(int pid);
    const std::vector<MemorySample>& Samples() const { return samples_; }

    // The most memory seen with a share of the script from `from` up to (not
    // including) `to` read, and where the last such sample was; false when none.
    bool Peak(double from, double to, MemorySample& peak) const;

private:
    long ScriptPosition(int pid);

    std::string name_;  // as /proc shows it: at most 15 characters
    std::filesystem::path script_;
    double scriptBytes_;
    int scriptFd_ = -1;
    std::vector<MemorySample> samples_;
};

}  // namespace zu::e2e
