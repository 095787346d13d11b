#pragma once
// Where the shell mode keeps its files: $XDG_DATA_HOME/zu, by default
// ~/.local/share/zu, made when missing. It holds what the user typed, so it
// is the user's alone: mode 0700, and one owned by someone else is not used.
#include <optional>
#include <string>

namespace zu::shell {

struct DataFolderResult {
    std::optional<std::string> path;  // none: problem says why
    std::string problem;
};

// The folder, made with its parents when missing and narrowed to 0700.
DataFolderResult FindDataFolder();
std::optional<std::string> DataFolder();

// The shell history's file in it.
std::optional<std::string> ShellHistoryPath();

}  // namespace zu::shell
