#pragma once
// zu's own settings: what each of its shell-mode features does when the
// user has said nothing (the defaults below), and the table of their names
// in the settings file.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zu::settings {

struct Settings {
    bool suggestions = true;        // the rest of a line from the history, dim, after the cursor
    bool commandColours = true;     // the command word coloured by whether the shell knows it
    bool correctionHint = true;     // "-> git" after a word zu has learnt as a misspelling
    bool learnFromNextLine = true;  // a not-found line followed by its mended form counts as an answer
    bool learnSecondWords = true;   // "git stauts" followed by "git status" is learnt and corrected
    bool secretFilter = true;       // lines holding a secret are kept nowhere
};

struct SettingInfo {
    std::string_view name;  // as written in the file
    bool Settings::*field;
    std::string_view shown;  // for the man page
};

std::span<const SettingInfo> SettingTable();
const SettingInfo* FindSetting(std::string_view name);

// on/off, yes/no, true/false, 1/0, in any case; none for anything else.
std::optional<bool> ParseSwitch(std::string_view value);

// The table for the man page: each name, its default and what it turns off.
std::string SettingsText();

}  // namespace zu::settings
