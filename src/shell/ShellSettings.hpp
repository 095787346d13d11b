#pragma once
// The settings of a shell run, read from zu's settings file at start and
// again at "zu:settings"; the one copy the session's parts look at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsFile.hpp"

namespace zu::shell {

class ShellSettings {
public:
    // At start: each wrong line told once on standard error.
    void ReadAtStart();
    // zu:settings: the file read again, its result as the meta-commands answer.
    std::string Reread();

    const settings::Settings& Current() const { return current_; }
    // Whether a line is to be kept nowhere: it holds a secret, and the filter is on.
    bool KeepsOut(std::string_view line) const;

private:
    std::vector<std::string> Read();

    std::optional<std::string> path_;
    settings::Settings current_;
};

// "zu:settings" in any case, as the line's only word.
bool IsSettingsCommand(std::string_view line);

}  // namespace zu::shell
