#include "pc/DosCommands.hpp"

#include "pc/DosNames.hpp"

namespace zu::pc {

namespace {
constexpr std::string_view CommandWordEnds = " \t/\\<>|*?=,;";

const DosCommand* FindInternal(std::string_view word) {
    const DosCommand* command = FindDosCommand(word);
    return command != nullptr && command->kind == CommandKind::Internal ? command : nullptr;
}

// Every second name leads to a described first one.
constexpr bool SecondNamesResolve() {
    for (const DosCommand& c : DosCommands) {
        bool described = !c.summary.empty() && !c.usage.empty();
        if (c.sameAs.empty() != described) return false;
        bool found = c.sameAs.empty();
        for (const DosCommand& first : DosCommands) found = found || (first.name == c.sameAs && first.sameAs.empty());
        if (!found) return false;
    }
    return true;
}
static_assert(SecondNamesResolve());
}  // namespace

const DosCommand* FindDosCommand(std::string_view name) {
    for (const DosCommand& command : DosCommands)
        if (SameDosName(command.name, name)) return &command;
    return nullptr;
}

const DosCommand& Described(const DosCommand& command) {
    return command.sameAs.empty() ? command : *FindDosCommand(command.sameAs);
}

std::size_t CommandWordLength(std::string_view line) {
    std::size_t n = line.find_first_of(CommandWordEnds);
    return n == std::string_view::npos ? line.size() : n;
}

InternalMatch MatchInternalCommand(std::string_view line) {
    std::string_view word = line.substr(0, CommandWordLength(line));
    if (const DosCommand* command = FindInternal(word)) return {command, word.size()};
    std::size_t dot = word.find('.');
    if (dot == std::string_view::npos) return {};
    const DosCommand* before = FindInternal(word.substr(0, dot));
    if (before == nullptr || !before->takesDot) return {};
    return {before, dot};
}

}  // namespace zu::pc
