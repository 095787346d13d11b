#include "shell/DataFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace zu::shell {

namespace fs = std::filesystem;

std::optional<std::string> DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path folder;
    if (data != nullptr && data[0] == '/') {
        folder = fs::path(data) / "zu";
    } else if (home != nullptr && home[0] == '/') {
        folder = fs::path(home) / ".local" / "share" / "zu";
    } else {
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
}

std::optional<std::string> ShellHistoryPath() {
    std::optional<std::string> folder = DataFolder();
    if (!folder) return std::nullopt;
    return (fs::path(*folder) / "shell_history").string();
}

void SaveHistory(const ShellHistory& history, const std::string& path) {
    if (!history.Save(path)) std::cerr << "zu: could not save the shell history " << path << "; the old file is kept\n";
}

}  // namespace zu::shell
