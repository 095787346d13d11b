#include "shell/ShellSettings.hpp"

#include <iostream>

#include "secrets/SecretRules.hpp"

namespace zu::shell {

namespace {
constexpr std::string_view Command = "zu:settings";

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool IsSettingsCommand(std::string_view line) {
    line = Trimmed(line);
    if (line.size() != Command.size()) return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (Lower(line[i]) != Command[i]) return false;
    return true;
}

std::vector<std::string> ShellSettings::Read() {
    path_ = settings::SettingsPath();
    if (!path_) {
        current_ = settings::Settings{};
        return {};
    }
    settings::SettingsRead read = settings::ReadSettings(*path_);
    current_ = read.settings;
    return std::move(read.diagnostics);
}

void ShellSettings::ReadAtStart() {
    for (const std::string& diagnostic : Read()) std::cerr << "zu: " << diagnostic << "\n";
}

std::string ShellSettings::Reread() {
    std::vector<std::string> diagnostics = Read();
    std::string answer = "\n\rZU: ";
    answer += path_ ? "Settings read from \"" + *path_ + "\"\n\r"
                    : std::string("No settings file: neither XDG_CONFIG_HOME nor HOME is set\n\r");
    for (const std::string& diagnostic : diagnostics) answer += "ZU: " + diagnostic + "\n\r";
    return answer;
}

bool ShellSettings::KeepsOut(std::string_view line) const {
    return current_.secretFilter && secrets::LooksSecret(line);
}

}  // namespace zu::shell
