/*
 * Gathers the command names a shell could run into one sorted list without duplicates, so that a
 * lookup is a binary search. Replace starts the list anew, and AddPathCommands adds the
 * executables of a PATH-like string to what is there. Both end in Tidy, which restores the order
 * that Knows relies on.
 */
#include "shell/KnownCommands.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

// A name the shell could run as a command word: no slash, nothing empty.
bool UsableName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

void AddExecutablesIn(const fs::path& folder, std::vector<std::string>& names) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return;
    for (const fs::directory_entry& entry : entries) {
        std::error_code statError;
        if (!entry.is_regular_file(statError)) continue;  // follows symbolic links
        if (access(entry.path().c_str(), X_OK) != 0) continue;
        names.push_back(entry.path().filename().string());
    }
}
}  // namespace

void KnownCommands::Replace(std::vector<std::string> names) {
    names_ = std::move(names);
    Tidy();
}

// Empty and relative folders are skipped: "/bin::tools:/usr/bin" reads /bin and /usr/bin. The last
// folder has no colon after it and must leave the loop before remove_prefix, since npos + 1 is 0
// and would cut nothing off.
void KnownCommands::AddPathCommands(std::string_view path) {
    while (true) {
        std::size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') AddExecutablesIn(fs::path(folder), names_);
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
    Tidy();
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
