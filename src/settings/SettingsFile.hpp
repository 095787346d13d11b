#pragma once
// The settings file: $XDG_CONFIG_HOME/zu/zu.conf, else ~/.config/zu/zu.conf;
// `name = value` lines, blank lines and lines starting with '#'. Read at
// start and again whenever asked: each read starts from the defaults, so a
// line taken out of the file takes its setting back to the default. A name
// given twice takes the later value; '#' starts a comment only at the start
// of a line, since a value is one word.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.hpp"

namespace zu::settings {

struct SettingsRead {
    Settings settings;
    // One message per wrong line ("FILE:LINE: what is wrong"), or one for a
    // file that cannot be read; a wrong line leaves its setting as it was.
    std::vector<std::string> diagnostics;
};

// The file's path; none when neither XDG_CONFIG_HOME nor HOME is an absolute path.
std::optional<std::string> SettingsPath();

// The text of a settings file, named fileName in the messages.
SettingsRead ParseSettings(std::string_view text, std::string_view fileName);

// A missing file gives the defaults without a word. Only a regular file is
// read (a FIFO or a device would hang or never end), and only up to a bound.
SettingsRead ReadSettings(const std::string& path);

}  // namespace zu::settings
