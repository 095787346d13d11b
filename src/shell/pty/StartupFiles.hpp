#pragma once
// How each shell is started in front of zu: its own line editor off, and a
// start-up file of zu's that sources the user's usual one and then adds the
// prompt marks (OSC 133) zu reads. zu's files live in a private temporary
// folder that goes when zu ends; the user's files are only read.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/pty/ShellProfile.hpp"

namespace zu::shell {

struct ShellLaunch {
    std::vector<std::string> command;
    std::vector<std::pair<std::string, std::string>> environment;
    bool marksExpected = false;  // the start-up file prints prompt marks
    ShellKind kind = ShellKind::Other;
};

// The lines of a start-up file, in the order the shell runs them. Sections
// are kept apart so that more (a not-found hook, the command list) can be
// added without touching the rest.
struct StartupScript {
    std::string sourceUserFile;
    std::string editorOff;
    std::string promptMarks;
    std::string notFoundHook;  // bash and zsh: tells zu which command word was not found
    std::string Text() const;
};

StartupScript BashStartup();
// zu's hook's own element of bash's PROMPT_COMMAND, past the user's.
inline constexpr std::string_view BashHookSlot = "99";
// How the hooks are installed, last: where the user's own assignments do not
// replace them, and put back at the next prompt when they went missing.
std::string PromptHooks(ShellKind kind);
// A bash test, true where PROMPT_COMMAND may be an array (bash 5.1 and later),
// where zu's start-up file makes it one; it needs no subshell to tell.
std::string_view BashHasPromptCommandArray();
StartupScript MkshOrDashStartup(ShellKind kind);
// zsh reads two of zu's files: .zshenv (which hands over to the user's) and .zshrc.
std::string ZshEnvironmentFile();
StartupScript ZshStartup();
// The start-up script of a shell whose profile names a start-up file.
StartupScript StartupOf(ShellKind kind);

class StartupFiles {
public:
    StartupFiles() = default;
    ~StartupFiles();
    StartupFiles(const StartupFiles&) = delete;
    StartupFiles& operator=(const StartupFiles&) = delete;

    // The command and environment that start the shell; error set (and an
    // empty command) when zu's files cannot be written.
    ShellLaunch Prepare(std::string_view shellName, std::string& error);
    // Removes zu's folder and files (idempotent).
    void Remove();
    const std::filesystem::path& Folder() const { return folder_; }
    // Every file the folder may hold: zu's start-up files and the list of
    // commands the shell writes there.
    const std::vector<std::filesystem::path>& Files() const { return files_; }

private:
    bool MakeFolder(std::string& error);
    std::string Reports(ShellKind kind) const;
    bool Write(const std::string& name, const std::string& text, std::string& error);

    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace zu::shell
