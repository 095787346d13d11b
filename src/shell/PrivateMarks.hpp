#pragma once
// The payloads of zu's private marker (OSC 6973) that zu's start-up files print.
#include <string_view>

namespace zu::shell::privatemark {

// At the end of the shell's second prompt (PS2): a continuation line is read next.
inline constexpr std::string_view Continuation = "continuation";

}  // namespace zu::shell::privatemark
