/*
 * Turns a command's name into its Command by a case-blind scan of CommandNames, first match
 * winning.
 */
#include "keys/Commands.hpp"

#include "keys/KeyNotation.hpp"

namespace zu::keys {

std::optional<Command> CommandNamed(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (const CommandName& entry : CommandNames)
        if (EqualsIgnoringCase(entry.name, name)) return entry.command;
    return std::nullopt;
}

}  // namespace zu::keys
