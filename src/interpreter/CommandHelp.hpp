#pragma once
// What the commands of this DOS say about themselves: the usage that "/?"
// asks for, and the answer to a switch they do not know.
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/CommandText.hpp"
#include "interpreter/DosCalls.hpp"
#include "pc/DosCommands.hpp"

namespace zu::interpreter {

// "/?" stands among the parameters of the command's tail.
bool AsksForHelp(const pc::DosCommand& command, std::string_view tail);
// What it does, an empty line and how it is written; lines end with CR LF.
std::string UsageText(const pc::DosCommand& command);

// The first of the switches that is not one of the known letters (each
// switch a single letter), written "/X" as typed; nothing when all are known.
std::optional<std::string> UnknownSwitch(const Parameters& p, std::string_view known);
// "Invalid switch - /X"
std::string InvalidSwitch(std::string_view typed);
// Says so, on standard output, when a switch is not one of the known
// letters; true when it did, and the command then does nothing.
bool RefuseUnknownSwitch(DosCalls& dos, const Parameters& p, std::string_view known);

}  // namespace zu::interpreter
