#pragma once
// The payloads of zu's private marker (OSC 6973) that zu's start-up files print.
#include <string>
#include <string_view>

namespace zu::shell::privatemark {

// What every marker starts with.
inline constexpr std::string_view Start = "\x1b]6973;";
// A whole marker, ended by BEL.
inline std::string Marker(std::string_view payload) { return std::string(Start) + std::string(payload) + "\x07"; }

// At the end of the shell's second prompt (PS2): a continuation line is read next.
inline constexpr std::string_view Continuation = "continuation";
// From the shell's not-found hook, followed by ";" and the command word.
inline constexpr std::string_view NotFound = "notfound";
// The shell's commands have been listed anew into zu's file.
inline constexpr std::string_view CommandList = "commands";
// In bash's PS1: zu's hook put back, ignored by zu.
inline constexpr std::string_view Hooks = "hooks=";
// The shell's history rules, and its newest entry written to zu's folder.
inline constexpr std::string_view History = "history;";
// Before each prompt of a shell that cannot list them: "path=" and its PATH.
inline constexpr std::string_view PathPrefix = "path=";

}  // namespace zu::shell::privatemark
