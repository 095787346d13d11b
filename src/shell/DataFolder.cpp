#include "shell/DataFolder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zu::shell {

namespace fs = std::filesystem;

namespace {

constexpr mode_t PrivateFolder = 0700;

std::optional<fs::path> FolderPlace() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data != nullptr && data[0] == '/') return fs::path(data) / "zu";
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share" / "zu";
    return std::nullopt;
}

DataFolderResult Problem(std::string text) { return {std::nullopt, std::move(text)}; }

DataFolderResult CannotMake(const fs::path& folder, int error) {
    return Problem("cannot make the data folder " + folder.string() + " (" + std::strerror(error) + ")");
}

}  // namespace

DataFolderResult FindDataFolder() {
    std::optional<fs::path> folder = FolderPlace();
    if (!folder) return Problem("there is no data folder (set HOME or XDG_DATA_HOME)");
    std::error_code ec;
    fs::create_directories(folder->parent_path(), ec);
    if (ec) return CannotMake(*folder, ec.value());
    if (::mkdir(folder->c_str(), PrivateFolder) != 0 && errno != EEXIST) return CannotMake(*folder, errno);
    struct stat info {};
    if (::stat(folder->c_str(), &info) != 0) return CannotMake(*folder, errno);
    if (!S_ISDIR(info.st_mode)) return CannotMake(*folder, ENOTDIR);
    if (info.st_uid != ::geteuid())
        return Problem("the data folder " + folder->string() + " belongs to another user; it is not used");
    // Made by an older zu or by hand with the umask's modes.
    if ((info.st_mode & 07777) != PrivateFolder) ::chmod(folder->c_str(), PrivateFolder);
    return {folder->string(), {}};
}

std::optional<std::string> DataFolder() { return FindDataFolder().path; }

std::optional<std::string> ShellHistoryPath() {
    std::optional<std::string> folder = DataFolder();
    if (!folder) return std::nullopt;
    return (fs::path(*folder) / "shell_history").string();
}

}  // namespace zu::shell
