#pragma once
// Where the shell mode keeps its files: $XDG_DATA_HOME/zu, by default
// ~/.local/share/zu, made when missing.
#include <optional>
#include <string>

namespace zu::shell {

// The folder, made with its parents when missing; none when there is no
// home to put it in or it cannot be made.
std::optional<std::string> DataFolder();

// The shell history's file in it.
std::optional<std::string> ShellHistoryPath();

}  // namespace zu::shell
