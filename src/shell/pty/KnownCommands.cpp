#include "shell/pty/KnownCommands.hpp"

#include <algorithm>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zu::shell {

namespace {

// A name the shell could run as a command word: no slash, nothing empty.
bool UsableName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// The kind of entry from the folder listing itself; only links (and file
// systems that do not tell) cost a stat.
bool IsFileToRun(int folder, const dirent& entry) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
        struct stat info {};
        if (fstatat(folder, entry.d_name, &info, 0) != 0) return false;
        type = S_ISREG(info.st_mode) ? DT_REG : DT_DIR;
    }
    return type == DT_REG && faccessat(folder, entry.d_name, X_OK, 0) == 0;
}

void AddExecutablesIn(const std::string& folder, std::vector<std::string>& names) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    int fd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.' &&
            (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0')))
            continue;
        if (IsFileToRun(fd, *entry)) names.emplace_back(entry->d_name);
    }
    closedir(listing);
}
}  // namespace

void KnownCommands::Replace(std::vector<std::string> names) {
    names_ = std::move(names);
    Tidy();
}

void KnownCommands::AddPathCommands(std::string_view path) {
    AddExecutablesAlong(path);
    Tidy();
}

void KnownCommands::Replace(std::vector<std::string> names, std::string_view path) {
    names_ = std::move(names);
    AddExecutablesAlong(path);
    Tidy();
}

void KnownCommands::AddExecutablesAlong(std::string_view path) {
    // /bin is often /usr/bin under another name, and a PATH may name a folder twice.
    std::vector<std::pair<dev_t, ino_t>> listed;
    while (true) {
        std::size_t colon = path.find(':');
        std::string folder(path.substr(0, colon));
        struct stat info {};
        if (!folder.empty() && folder.front() == '/' && stat(folder.c_str(), &info) == 0) {
            std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
            if (std::find(listed.begin(), listed.end(), identity) == listed.end()) {
                listed.push_back(identity);
                AddExecutablesIn(folder, names_);
            }
        }
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
}

bool KnownCommands::Knows(std::string_view name) const {
    auto at = std::lower_bound(names_.begin(), names_.end(), name);
    return at != names_.end() && *at == name;
}

void KnownCommands::Tidy() {
    std::erase_if(names_, [](const std::string& name) { return !UsableName(name); });
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

}  // namespace zu::shell
