/*
 * Finds the user's folder for zu's data from the environment and creates it on the way, so asking
 * for the history's path creates it too.
 */
#include "shell/DataFolder.hpp"

#include <cstdlib>
#include <filesystem>

namespace zu::shell {

namespace fs = std::filesystem;

std::optional<std::string> DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path folder;
    // An empty or relative value counts as unset.
    if (data != nullptr && data[0] == '/') {
        folder = fs::path(data) / "zu";
    } else if (home != nullptr && home[0] == '/') {
        folder = fs::path(home) / ".local" / "share" / "zu";
    } else {
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not the error of the call before: a folder that exists is enough.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
}

std::optional<std::string> ShellHistoryPath() {
    std::optional<std::string> folder = DataFolder();
    if (!folder) return std::nullopt;
    return (fs::path(*folder) / "shell_history").string();
}

}  // namespace zu::shell
