#include "interpreter/CommandHelp.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view NewLine = "\r\n";
// Their tails are text, or a command that runs with its own parameters
// ("CALL SETUP /?"): only a "/?" that comes first asks them for help.
constexpr std::string_view TextTails[] = {"CALL", "COMMAND", "ECHO", "FOR", "IF", "LH", "LOADHIGH", "REM"};

bool TakesTextTail(const pc::DosCommand& command) {
    for (std::string_view name : TextTails)
        if (command.name == name) return true;
    return false;
}
}  // namespace

bool AsksForHelp(const pc::DosCommand& command, std::string_view tail) {
    std::vector<std::string> parameters = SplitParameters(tail);
    if (TakesTextTail(command)) return !parameters.empty() && parameters.front() == "/?";
    for (const auto& parameter : parameters)
        if (parameter == "/?") return true;
    return false;
}

std::string UsageText(const pc::DosCommand& command) {
    const pc::DosCommand& described = pc::Described(command);
    std::string text(described.summary);
    text += NewLine;
    text += NewLine;
    text += described.usage;
    text += NewLine;
    return text;
}

std::optional<std::string> UnknownSwitch(const Parameters& p, std::string_view known) {
    for (const auto& s : p.switches)
        if (s.size() != 1 || known.find(s.front()) == std::string_view::npos) return "/" + s;
    return std::nullopt;
}

std::string InvalidSwitch(std::string_view typed) { return "Invalid switch - " + std::string(typed); }

bool RefuseUnknownSwitch(DosCalls& dos, const Parameters& p, std::string_view known) {
    std::optional<std::string> unknown = UnknownSwitch(p, known);
    if (unknown) dos.Write(StandardOutput, InvalidSwitch(*unknown) + NewLine.data());
    return unknown.has_value();
}

}  // namespace zu::interpreter
