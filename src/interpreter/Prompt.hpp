#pragma once
// The prompt and the texts it shares with DATE, TIME, VER and CD.
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/DosCalls.hpp"

namespace zu::interpreter {

std::string DateText(const Date& date);          // "Tue 12-22-2026"
std::string TimeText(const Time& time);          // "16:20:05.12"
std::string VersionText(std::uint16_t version);  // "zu DOS Version 5.00"
// The current drive and directory, "C:\" or "C:\GAMES"; for a drive (1-based, 0 =
// current) that does not exist, nothing.
std::optional<std::string> CurrentPathText(DosCalls& dos, std::uint8_t drive = 0);

// A PROMPT text with its $ codes replaced.
std::string ExpandPrompt(DosCalls& dos, std::string_view prompt);

}  // namespace zu::interpreter
