#include "interpreter/CommandHelp.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view NewLine = "\r\n";
}

bool AsksForHelp(std::string_view tail) {
    for (const auto& parameter : SplitParameters(tail))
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

}  // namespace zu::interpreter
