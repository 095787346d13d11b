#pragma once
// What the command line asks the shell mode to run.
#include <optional>
#include <string>
#include <vector>

namespace zu::shell {

struct ShellRequest {
    std::vector<std::string> command;       // `zu -- COMMAND ARGS`; empty with a shell name
    std::string shellName;                  // `zu --shell NAME`
    std::optional<std::string> dictionary;  // the first parameter: the shell's dictionary file
};

}  // namespace zu::shell
