/*
 * Holds the fixed table of shells and the two ways into it. KindOfShell turns a program name or
 * path into a kind by comparing its last component with the table's names, and ProfileOf turns
 * that kind into its row by plain indexing. The table is constant, so the references handed out
 * stay valid for the whole run.
 */
#include "shell/pty/ShellProfile.hpp"

#include <algorithm>

namespace zu::shell {

namespace {
constexpr std::string_view DashBuiltins =
    ". : [ alias bg break cd command continue echo eval exec exit export false fc fg getopts hash jobs kill "
    "local printf pwd read readonly return set shift test times trap true type ulimit umask unalias unset wait";
constexpr std::string_view MkshBuiltins =
    ". : [ [[ ]] alias autoload bg bind break builtin cd command continue echo eval exec exit export false fc fg "
    "function functions getopts global hash history integer jobs kill let local login nameref nohup print printf "
    "pwd r read readonly realpath rename return select set shift sleep source stop suspend test time times trap "
    "true type typeset ulimit umask unalias unset wait whence";

// Rows stand in the order of ShellKind, since ProfileOf uses the kind as the index. Fields left
// out keep the defaults of ShellProfile: dash is started with "-i" alone, and Other has no
// start-up file.
constexpr std::array<ShellProfile, 5> Profiles{{
    {.kind = ShellKind::Bash,
     .programNames = {"bash"},
     .arguments = {"--noediting", "--rcfile", StartupFileArgument, "-i"},
     .startupFile = "bashrc",
     .listsCommands = true,
     .reportsHistory = true,
     .hasNotFoundHook = true},
    {.kind = ShellKind::Zsh,
     .programNames = {"zsh"},
     .arguments = {"+Z", "-i"},
     .startupFile = ".zshrc",
     .startupVariable = "ZDOTDIR",
     .startupInFolder = true,
     .userVariable = "ZU_USER_ZDOTDIR",
     .listsCommands = true,
     .reportsHistory = true,
     .hasNotFoundHook = true,
     .keepsDroppedLine = true,
     .interruptWaitsForLineEnd = true},
    {.kind = ShellKind::Mksh,
     .programNames = {"mksh", "lksh"},
     .arguments = {"-i", "+o", "emacs", "+o", "vi"},
     .startupFile = "env.sh",
     .startupVariable = "ENV",
     .userVariable = "ZU_USER_ENV",
     .listsCommands = true,
     .builtins = MkshBuiltins},
    {.kind = ShellKind::Dash,
     .programNames = {"dash", "sh"},
     .startupFile = "env.sh",
     .startupVariable = "ENV",
     .userVariable = "ZU_USER_ENV",
     .builtins = DashBuiltins},
    {.kind = ShellKind::Other},
}};
// Catches a missing or surplus row (Other is 4, so 5 rows), but not rows in the wrong order.
static_assert(Profiles.size() == static_cast<std::size_t>(ShellKind::Other) + 1);
}  // namespace

const ShellProfile& ProfileOf(ShellKind kind) { return Profiles[static_cast<std::size_t>(kind)]; }

std::string BaseName(std::string_view name) {
    auto slash = name.rfind('/');
    // "/usr/bin/zsh" gives "zsh"; a name ending in a slash gives an empty string.
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

ShellKind KindOfShell(std::string_view name) {
    std::string base = BaseName(name);
    for (const ShellProfile& profile : Profiles) {
        const auto& names = profile.programNames;
        // The unused second slot of programNames is an empty string, so without the first test an
        // empty base name would match bash. The comparison is exact: "rbash" falls through to
        // Other.
        if (!base.empty() && std::find(names.begin(), names.end(), base) != names.end()) return profile.kind;
    }
    return ShellKind::Other;
}

}  // namespace zu::shell
