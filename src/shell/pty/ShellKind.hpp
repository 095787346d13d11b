#pragma once
// The shells zu knows how to start.
#include <cstdint>

namespace zu::shell {

enum class ShellKind : std::uint8_t { Bash, Zsh, Mksh, Dash, Other };

}  // namespace zu::shell
