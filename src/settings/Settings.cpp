#include "settings/Settings.hpp"

namespace zu::settings {

namespace {
constexpr SettingInfo Table[] = {
    {"suggestions", &Settings::suggestions, "show the rest of a line from the history after the cursor"},
    {"command-colours", &Settings::commandColours, "colour the command word: unknown in red, a learnt misspelling in yellow"},
    {"correction-hint", &Settings::correctionHint, "show the correction of a learnt misspelling after the line"},
    {"learn-from-next-line", &Settings::learnFromNextLine,
     "take the line typed after a command that was not found as the answer to it"},
    {"learn-second-words", &Settings::learnSecondWords,
     "learn and correct a mistyped second word (git stauts -> git status)"},
    {"secret-filter", &Settings::secretFilter, "keep no line that holds a token, key or password"},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lower[i]) return false;
    return true;
}
}  // namespace

std::span<const SettingInfo> SettingTable() { return Table; }

const SettingInfo* FindSetting(std::string_view name) {
    for (const SettingInfo& info : Table)
        if (info.name == name) return &info;
    return nullptr;
}

std::optional<bool> ParseSwitch(std::string_view value) {
    for (std::string_view on : {"on", "yes", "true", "1"})
        if (SameNoCase(value, on)) return true;
    for (std::string_view off : {"off", "no", "false", "0"})
        if (SameNoCase(value, off)) return false;
    return std::nullopt;
}

std::string SettingsText() {
    const Settings defaults;
    std::string text;
    for (const SettingInfo& info : Table) {
        text += info.name;
        text += defaults.*info.field ? " = on: " : " = off: ";
        text += info.shown;
        text += '\n';
    }
    return text;
}

}  // namespace zu::settings
