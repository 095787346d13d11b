/*
 * Gives the test process a private environment for as long as a ShellHome lives, then restores the
 * old one. Child processes inherit it, so the object must outlive the runs it serves. The file
 * searches cover its two folders alone.
 */
#include "e2e/ShellHome.hpp"

#include <unistd.h>

#include "e2e/HostFiles.hpp"

namespace zu::e2e {

namespace {
// A test may change only these variables and count on getting them back, as ShellPrivacyTest does
// with XDG_DATA_HOME.
constexpr const char* Variables[] = {"HOME", "TMPDIR", "ENV", "ZDOTDIR", "XDG_DATA_HOME", "LC_ALL", "LANG"};
}  // namespace

ShellHome::ShellHome() {
    for (const char* name : Variables) {
        const char* value = std::getenv(name);
        // Copied before unsetenv, which may invalidate the pointer; nullopt keeps "was unset"
        // apart from "was empty".
        saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    setenv("HOME", home_.path.c_str(), 1);
    setenv("TMPDIR", temporary_.path.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

ShellHome::~ShellHome() {
    for (const auto& [name, value] : saved_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

std::vector<std::filesystem::path> ShellHome::Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto* folder : {&home_.path, &temporary_.path}) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    return files;
}

bool ShellHome::AnyFileHolds(const std::string& text) const {
    for (const auto& file : Files())
        if (ReadHostFile(file).find(text) != std::string::npos) return true;
    return false;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::filesystem::path SecretReader() {
    char self[4096] = {};
    // readlink adds no terminator, so the last zeroed byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::filesystem::path(self).parent_path() / "zu_secret_reader" : std::filesystem::path();
}

}  // namespace zu::e2e
