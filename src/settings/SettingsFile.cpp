#include "settings/SettingsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zu::settings {

namespace {
// Far above any settings file a person writes.
constexpr off_t LargestFile = 64 * 1024;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// What is wrong with a line; empty when it is right (and then applied).
std::string ApplyLine(std::string_view line, Settings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no '=' in \"" + std::string(line) + "\"";
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (name.empty()) return "no name before '='";
    const SettingInfo* info = FindSetting(name);
    if (info == nullptr) return "unknown setting \"" + std::string(name) + "\"";
    const std::optional<bool> on = ParseSwitch(value);
    if (!on) return "\"" + std::string(value) + "\" for " + std::string(name) + " is not on or off";
    settings.*info->field = *on;
    return {};
}

std::string Diagnostic(std::string_view fileName, std::size_t lineNumber, const std::string& what) {
    return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
}

SettingsRead Unreadable(const std::string& path, const std::string& why) {
    SettingsRead read;
    read.diagnostics.push_back(path + ": " + why);
    return read;
}

std::optional<std::string> ReadWhole(int fd, std::size_t size) {
    std::string text(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, text.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}
}  // namespace

std::optional<std::string> SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/zu/zu.conf";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zu/zu.conf";
    return std::nullopt;
}

SettingsRead ParseSettings(std::string_view text, std::string_view fileName) {
    SettingsRead read;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string wrong = ApplyLine(line, read.settings);
        if (!wrong.empty()) read.diagnostics.push_back(Diagnostic(fileName, lineNumber, wrong));
    }
    return read;
}

SettingsRead ReadSettings(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Unreadable(path, std::strerror(errno));
    }
    struct stat status {};
    std::optional<std::string> text;
    std::string why = "not a regular file";
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        why = "larger than " + std::to_string(LargestFile / 1024) + " KiB";
        if (status.st_size <= LargestFile) {
            text = ReadWhole(fd, static_cast<std::size_t>(status.st_size));
            why = std::strerror(errno);
        }
    }
    ::close(fd);
    if (!text) return Unreadable(path, why);
    return ParseSettings(*text, path);
}

}  // namespace zu::settings
