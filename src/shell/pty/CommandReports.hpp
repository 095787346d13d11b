#pragma once
// How zu learns which commands the shell knows. bash, zsh and mksh list
// theirs (bash and zsh builtins, aliases, functions, keywords; zsh its PATH's
// programs too; mksh aliases and functions; bash and mksh their PATH for zu
// to look through) into a file in zu's private folder and say so with a
// private marker, once at start and again whenever PATH or the number of
// aliases (zsh: or functions) has changed, mksh whenever the names have.
// dash cannot list its functions, nor its aliases without a fork at every
// prompt: its prompt tells PATH. The builtins of dash and mksh are known here.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/pty/KnownCommands.hpp"
#include "shell/pty/ShellProfile.hpp"

namespace zu::shell {

struct CommandReporting {
    std::filesystem::path listFile;     // bash, zsh, mksh: the names, one a line
    std::vector<std::string> builtins;  // dash, mksh: added to what PATH holds
    std::filesystem::path historyFile;  // bash, zsh: the shell's newest history entry
    ShellKind kind = ShellKind::Other;
};

// The lines the start-up file of that shell ends with, for zu's folder.
std::string CommandListingScript(ShellKind kind, const std::filesystem::path& folder);
// The lines that report the shell's history rules and newest entry (bash, zsh).
std::string HistoryReportingScript(ShellKind kind, const std::filesystem::path& folder);
std::vector<std::string> BuiltinsOf(ShellKind kind);
CommandReporting ReportingFor(ShellKind kind, const std::filesystem::path& folder);

class CommandReports {
public:
    explicit CommandReports(CommandReporting how) : how_(std::move(how)) {}
    // A private marker's payload; false when it was none of these.
    bool Take(std::string_view payload);
    const KnownCommands& Commands() const { return commands_; }
    const CommandReporting& Reporting() const { return how_; }

private:
    void ReadList();
    void TakePath(std::string_view path);

    CommandReporting how_;
    KnownCommands commands_;
    std::string lastPath_;
    bool pathSeen_ = false;
};

}  // namespace zu::shell
