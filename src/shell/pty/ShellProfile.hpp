#pragma once
// What zu needs to know of each shell it starts, in one table: how it is
// started with its own line editor off and zu's start-up file, and what it
// reports of itself (the commands it knows, its history, not-found words).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zu::shell {

enum class ShellKind : std::uint8_t { Bash, Zsh, Mksh, Dash, Other };

// In a profile's arguments: the path of zu's start-up file.
inline constexpr std::string_view StartupFileArgument = "{startup}";

struct ShellProfile {
    ShellKind kind = ShellKind::Other;
    std::array<std::string_view, 2> programNames{};  // sh is started as dash is
    // After the program's name: interactive, the shell's own editor off.
    std::array<std::string_view, 5> arguments{"-i"};
    std::string_view startupFile{};      // zu's, in its private folder; empty: none
    std::string_view startupVariable{};  // names zu's file (ENV) or its folder (ZDOTDIR, startupInFolder)
    bool startupInFolder = false;
    std::string_view userVariable{};        // the user's own value of it, for zu's file to hand over to
    bool listsCommands = false;             // writes the names it knows into zu's folder
    bool reportsHistory = false;            // its history's rules and newest entry
    bool hasNotFoundHook = false;           // else its not-found message is read from the screen
    bool keepsDroppedLine = false;          // a line its rules drop lingers as its newest entry (zsh)
    bool interruptWaitsForLineEnd = false;  // at its second prompt, Ctrl-C needs a newline to end the line (zsh)
    std::string_view builtins{};            // the builtins it cannot list itself
};

const ShellProfile& ProfileOf(ShellKind kind);

// The program's name without its folder.
std::string BaseName(std::string_view name);
// By the program's name: "bash", "/usr/bin/zsh".
ShellKind KindOfShell(std::string_view name);

}  // namespace zu::shell
