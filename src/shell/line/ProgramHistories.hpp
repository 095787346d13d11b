#pragma once
// The lines that programs other than the shell read (python's input(), a
// script's `read`, sqlite3 without readline): a history of their own for
// each program, by its name, kept for this session only. They are never
// written anywhere, and never mixed with the shell's history.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "shell/line/ShellHistory.hpp"

namespace zu::shell {

class ProgramHistories {
public:
    // Made empty the first time; the reference stays valid for the session.
    ShellHistory& For(std::string_view program);

private:
    std::map<std::string, ShellHistory, std::less<>> histories_;
};

// The name the kernel gives a process (its /proc/PID/comm); empty when unknown.
std::string ProgramName(pid_t process);
// Its arguments as the kernel keeps them (/proc/PID/cmdline); empty when unknown.
std::string ProgramCommandLine(pid_t process);

}  // namespace zu::shell
