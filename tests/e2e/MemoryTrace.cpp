#include "e2e/MemoryTrace.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace zu::e2e {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t ProcNameLength = 15;

std::string ProcFolder(int pid) { return "/proc/" + std::to_string(pid); }

// The value after "field" in a "field value" line of a /proc file, or -1.
long FieldOf(const std::string& path, std::string_view field) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return -1;
}

bool Runs(int pid, const std::string& name) {
    std::ifstream file(ProcFolder(pid) + "/comm");
    std::string comm;
    return std::getline(file, comm) && comm == name;
}
}  // namespace

MemoryTrace::MemoryTrace(fs::path program, fs::path script)
    : name_(program.filename().string().substr(0, ProcNameLength)),
      script_(fs::canonical(script)),
      scriptBytes_(static_cast<double>(fs::file_size(script))) {}

long MemoryTrace::ScriptPosition(int pid) {
    std::string folder = ProcFolder(pid);
    if (scriptFd_ < 0) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder + "/fd", ec)) {
            if (fs::read_symlink(entry.path(), ec) != script_) continue;
            scriptFd_ = std::atoi(entry.path().filename().c_str());
            break;
        }
        if (scriptFd_ < 0) return -1;
    }
    return FieldOf(folder + "/fdinfo/" + std::to_string(scriptFd_), "pos:");
}

void MemoryTrace::Sample(int pid) {
    if (!Runs(pid, name_)) return;  // the forked test before its exec, or gone
    long position = ScriptPosition(pid);
    long anon = FieldOf(ProcFolder(pid) + "/status", "RssAnon:");
    if (position < 0 || anon < 0) return;
    // zu reads the script once to check it before it runs it.
    if (!samples_.empty() && static_cast<double>(position) / scriptBytes_ < samples_.back().progress) samples_.clear();
    samples_.push_back({static_cast<double>(position) / scriptBytes_, anon});
}

bool MemoryTrace::Peak(double from, double to, MemorySample& peak) const {
    bool found = false;
    for (const MemorySample& s : samples_) {
        if (s.progress < from || s.progress >= to) continue;
        if (!found) peak = s;
        peak = {s.progress, std::max(peak.anonKilobytes, s.anonKilobytes)};
        found = true;
    }
    return found;
}

}  // namespace zu::e2e
