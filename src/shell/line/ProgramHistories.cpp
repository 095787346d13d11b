/*
 * Hands out a separate in-memory history for each program name, and reads a process's name and
 * arguments from /proc.
 */
#include "shell/line/ProgramHistories.hpp"

#include <fstream>
#include <iterator>

namespace zu::shell {

ShellHistory& ProgramHistories::For(std::string_view program) {
    // The map's transparent comparison searches by string_view; only a new name makes a string.
    auto found = histories_.find(program);
    if (found != histories_.end()) return found->second;
    return histories_.emplace(std::string(program), ShellHistory()).first->second;
}

std::string ProgramName(pid_t process) {
    if (process <= 0) return {};
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string ProgramCommandLine(pid_t process) {
    if (process <= 0) return {};
    // The arguments come with NUL bytes between them, so the whole file is read unchanged.
    std::ifstream cmdline("/proc/" + std::to_string(process) + "/cmdline", std::ios::binary);
    return {std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
}

}  // namespace zu::shell
