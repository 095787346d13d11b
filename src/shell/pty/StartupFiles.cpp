#include "shell/pty/StartupFiles.hpp"

#include <sys/stat.h>

#include "files/HostFiles.hpp"
#include "shell/pty/CommandReports.hpp"
#include "shell/pty/PrivateMarks.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

// Literal control characters in the files, so that every shell prints them
// without needing $'...' or printf.
constexpr std::string_view Osc = "\x1b]133;";
constexpr char Bel[] = "\x07";

std::string Mark(std::string_view letter) { return std::string(Osc) + std::string(letter) + std::string(Bel); }
// Expanded with PS1 and PS0 (before each command): zu's hook back in its
// slot when it is missing, in a marker zu takes out of the output.
std::string HookBack() {
    return privatemark::Marker(std::string(privatemark::Hooks) + "${PROMPT_COMMAND[" + std::string(BashHookSlot) +
                               "]:=__zu_prompt}");
}
std::string ContinuationMark() { return privatemark::Marker(privatemark::Continuation); }

// The not-found report goes to the terminal itself, never into a pipe or a
// file the command's output was sent to; a word with control characters in
// it is not reported (it could end the marker early).
std::string NotFoundMarker() { return std::string(privatemark::Start) + std::string(privatemark::NotFound) + ";"; }

// A handler the user's files (or the system's) defined runs as before, under
// another name; without one the shell's own message is printed.
std::string BashNotFoundHook() {
    return "if declare -F command_not_found_handle >/dev/null; then __zu_def=$(declare -f command_not_found_handle); "
           "eval \"__zu_prior_not_found ${__zu_def#command_not_found_handle}\"; unset __zu_def; fi\n"
           "command_not_found_handle() {\n"
           "  case $1 in *[[:cntrl:]]*) ;; *) { printf '" +
           NotFoundMarker() + "%s" + Bel +
           "' \"$1\" >/dev/tty; } 2>/dev/null ;; esac\n"
           "  if declare -F __zu_prior_not_found >/dev/null; then __zu_prior_not_found \"$@\"; return $?; fi\n"
           "  printf 'bash: %s: command not found\\n' \"$1\" >&2\n"
           "  return 127\n"
           "}\n";
}

std::string ZshNotFoundHook() {
    return "(( $+functions[command_not_found_handler] )) && "
           "functions[__zu_prior_not_found]=$functions[command_not_found_handler]\n"
           "command_not_found_handler() {\n"
           "  [[ $1 == *[[:cntrl:]]* ]] || { print -rn -- '" +
           NotFoundMarker() + "'\"$1\"'" + Bel +
           "' >/dev/tty } 2>/dev/null\n"
           "  if (( $+functions[__zu_prior_not_found] )); then __zu_prior_not_found \"$@\"; return $?; fi\n"
           "  print -ru2 -- \"zsh: command not found: $1\"\n"
           "  return 127\n"
           "}\n";
}

std::vector<std::string> CommandOf(const ShellProfile& profile, std::string_view name, const std::string& startup) {
    std::vector<std::string> command{std::string(name)};
    for (std::string_view argument : profile.arguments) {
        if (argument.empty()) break;
        command.emplace_back(argument == StartupFileArgument ? std::string_view(startup) : argument);
    }
    return command;
}

const char* EnvironmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}
}  // namespace

std::string StartupScript::Text() const { return sourceUserFile + editorOff + promptMarks + notFoundHook; }

std::string_view BashHasPromptCommandArray() {
    return "[ \"${BASH_VERSINFO[0]}\" -gt 5 ] || { [ \"${BASH_VERSINFO[0]}\" -eq 5 ] && [ \"${BASH_VERSINFO[1]}\" -ge "
           "1 ]; }";
}

StartupScript BashStartup() {
    StartupScript s;
    s.sourceUserFile = "[ -f ~/.bashrc ] && . ~/.bashrc\n";
    s.editorOff = "set +o emacs +o vi\n";
    // The status first, before anything else changes $?; the marks wrap PS1
    // again whenever something (a prompt theme) sets it anew, and PS1 puts
    // zu's hook back in its slot of PROMPT_COMMAND when the user's
    // assignments (or an unset) removed it.
    s.promptMarks = "__zu_status() { local s=$?; __zu_told=1; printf '" + Mark("D;%s") +
                    "' \"$s\"; return $s; }\n"
                    "__zu_marks() { local s=$?; case $PS1 in *'133;B'*) ;; *) PS1='\\[" +
                    Mark("A") + HookBack() + "\\]'\"$PS1\"'\\[" + Mark("B") +
                    "\\]' ;; esac; case $PS2 in *'6973;'*) ;; *) PS2=\"$PS2\"'\\[" + ContinuationMark() +
                    "\\]' ;; esac; return $s; }\n"
                    "PS0='" +
                    Mark("C") + HookBack() + "'\"$PS0\"\n";
    s.notFoundHook = BashNotFoundHook();
    return s;
}

// After the functions that the hooks call are defined. The status is
// reported by __zu_prompt itself at a prompt where __zu_status did not run.
std::string PromptHooks(ShellKind kind) {
    if (kind == ShellKind::Bash) {
        std::string slot(BashHookSlot);
        return "__zu_prompt() { local s=$?; [ -n \"${__zu_told-}\" ] || printf '" + Mark("D;%s") +
               "' \"$s\"; __zu_told=; __zu_marks; __zu_commands; __zu_history; __zu_hooks; return $s; }\n"
               "if " +
               std::string(BashHasPromptCommandArray()) +
               "; then\n"
               "  __zu_hooks() { local c r=(); case ${PROMPT_COMMAND[0]-} in __zu_status*) [ \"${PROMPT_COMMAND[" +
               slot +
               "]-}\" = __zu_prompt ] && return ;; esac\n"
               "    for c in \"${PROMPT_COMMAND[@]}\"; do case $c in __zu_status|__zu_prompt) ;; *) r+=(\"$c\") ;; "
               "esac; done\n"
               "    PROMPT_COMMAND=(__zu_status \"${r[@]}\"); PROMPT_COMMAND[" +
               slot +
               "]=__zu_prompt; }\n"
               "  __zu_hooks\n"
               "else\n"
               "  __zu_hooks() { :; }\n"
               "  PROMPT_COMMAND=\"__zu_status;${PROMPT_COMMAND:+$PROMPT_COMMAND;}__zu_prompt\"\n"
               "fi\n";
    }
    if (kind == ShellKind::Zsh) {
        // Each hook puts the others back: one as each line is read, one
        // before each command, one at each prompt.
        return "__zu_prompt() { local s=$?; __zu_marks; __zu_commands; __zu_history; __zu_hooks; return $s }\n"
               "__zu_line() { __zu_hooks; return 0 }\n"
               "__zu_hooks() {\n"
               "  [[ ${precmd_functions[1]-} == __zu_status && ${precmd_functions[(Ie)__zu_prompt]} -gt 0 ]] ||\n"
               "    precmd_functions=(__zu_status ${precmd_functions:#__zu_(status|prompt)} __zu_prompt)\n"
               "  (( ${preexec_functions[(Ie)__zu_output]} )) || preexec_functions+=(__zu_output)\n"
               "  (( ${zshaddhistory_functions[(Ie)__zu_line]} )) || zshaddhistory_functions+=(__zu_line)\n"
               "}\n"
               "__zu_hooks\n";
    }
    return {};
}

// Neither has a hook before a command runs: the status and the prompt come
// from PS1 alone, which both expand before each prompt.
StartupScript MkshOrDashStartup(ShellKind kind) {
    StartupScript s;
    if (kind == ShellKind::Mksh) {
        s.sourceUserFile = "__zu_env=${ZU_USER_ENV-$HOME/.mkshrc}\n";
        s.editorOff = "set +o emacs +o vi\n";
    } else {
        s.sourceUserFile = "__zu_env=${ZU_USER_ENV-}\n";
    }
    // ENV as the user had it, for the shells started from this one.
    s.sourceUserFile +=
        "if [ -n \"${ZU_USER_ENV+set}\" ]; then ENV=$ZU_USER_ENV; else unset ENV; fi\n"
        "unset ZU_USER_ENV\n[ -n \"$__zu_env\" ] && [ -r \"$__zu_env\" ] && . \"$__zu_env\"\nunset __zu_env\n";
    s.promptMarks = "PS1='" + Mark("D;$?") + Mark("A") + "'\"$PS1\"'" + Mark("B") + "'\n" + "PS2=\"$PS2\"'" +
                    ContinuationMark() + "'\n";
    return s;
}

// Runs first: the user's .zshenv in the user's ZDOTDIR, then zsh goes on to
// zu's .zshrc.
std::string ZshEnvironmentFile() {
    return "__zu_dotdir=$ZDOTDIR\n"
           "if [[ -n $ZU_USER_ZDOTDIR ]]; then ZDOTDIR=$ZU_USER_ZDOTDIR; else unset ZDOTDIR; fi\n"
           "[[ -r ${ZDOTDIR:-$HOME}/.zshenv ]] && . ${ZDOTDIR:-$HOME}/.zshenv\n"
           "ZU_USER_ZDOTDIR=${ZDOTDIR-}\n"  // the user's .zshenv may have set it
           "ZDOTDIR=$__zu_dotdir\n"
           "unset __zu_dotdir\n";
}

StartupScript ZshStartup() {
    StartupScript s;
    s.sourceUserFile =
        "if [[ -n $ZU_USER_ZDOTDIR ]]; then ZDOTDIR=$ZU_USER_ZDOTDIR; else unset ZDOTDIR; fi\n"
        "unset ZU_USER_ZDOTDIR\n"
        "[[ -r ${ZDOTDIR:-$HOME}/.zshrc ]] && . ${ZDOTDIR:-$HOME}/.zshrc\n";
    s.editorOff = "unsetopt zle\nsetopt no_prompt_sp\n";
    s.promptMarks = "__zu_status() { local s=$?; print -rn -- '" + std::string(Osc) + "D;'$s'" + Bel +
                    "'; return $s }\n"
                    "__zu_marks() { local s=$?; [[ $PS1 == *'133;B'* ]] || PS1='%{" +
                    Mark("A") + "%}'$PS1'%{" + Mark("B") + "%}'; [[ $PS2 == *'6973;'* ]] || PS2=$PS2'%{" +
                    ContinuationMark() +
                    "%}'; return $s }\n"
                    "__zu_output() { print -rn -- '" +
                    Mark("C") + "'; __zu_hooks }\n";
    s.notFoundHook = ZshNotFoundHook();
    return s;
}

StartupFiles::~StartupFiles() { Remove(); }

namespace {

constexpr std::string_view FolderPrefix = "zu-shell-";

// The folders of this user's zu processes that were killed before they
// could remove them: zu-shell-PID-XXXXXX.
void RemoveStaleFolders(const fs::path& temporary) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary, ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(FolderPrefix)) continue;
        std::string_view rest = std::string_view(name).substr(FolderPrefix.size());
        std::size_t dash = rest.find('-');
        struct stat info {};
        if (dash == std::string_view::npos || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid() || !ProcessIsGone(rest.substr(0, dash)))
            continue;
        fs::remove_all(entry.path(), ec);
    }
}

}  // namespace

bool StartupFiles::MakeFolder(std::string& error) {
    fs::path temporary = EnvironmentOr("TMPDIR", "/tmp");
    RemoveStaleFolders(temporary);
    std::string pattern =
        (temporary / (std::string(FolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder for the shell's start-up files: " + std::string(std::strerror(errno));
        return false;
    }
    folder_ = pattern;
    return true;
}

std::string StartupFiles::Reports(ShellKind kind) const {
    return CommandListingScript(kind, folder_) + HistoryReportingScript(kind, folder_) + PromptHooks(kind);
}

bool StartupFiles::Write(const std::string& name, const std::string& text, std::string& error) {
    files_.push_back(folder_ / name);
    std::ofstream file(folder_ / name, std::ios::binary);
    file << text;
    file.close();
    if (file) return true;
    error = "cannot write the shell's start-up file " + (folder_ / name).string();
    return false;
}

StartupScript StartupOf(ShellKind kind) {
    if (kind == ShellKind::Bash) return BashStartup();
    if (kind == ShellKind::Zsh) return ZshStartup();
    return MkshOrDashStartup(kind);
}

ShellLaunch StartupFiles::Prepare(std::string_view shellName, std::string& error) {
    ShellLaunch launch;
    ShellKind kind = KindOfShell(shellName);
    const ShellProfile& profile = ProfileOf(kind);
    if (profile.startupFile.empty()) {
        launch.command = CommandOf(profile, shellName, {});
        return launch;
    }
    if (!MakeFolder(error)) return launch;
    launch.marksExpected = true;
    launch.kind = kind;
    CommandReporting reporting = ReportingFor(kind, folder_);
    for (const fs::path& file : {reporting.listFile, reporting.historyFile})
        if (!file.empty()) files_.push_back(file);
    // zsh finds its .zshrc through a .zshenv of zu's, which hands over to the user's.
    if (kind == ShellKind::Zsh && !Write(".zshenv", ZshEnvironmentFile(), error)) return {};
    const std::string file(profile.startupFile);
    if (!Write(file, StartupOf(kind).Text() + Reports(kind), error)) return {};
    launch.command = CommandOf(profile, shellName, (folder_ / file).string());
    if (!profile.startupVariable.empty()) {
        const std::string variable(profile.startupVariable);
        if (const char* user = std::getenv(variable.c_str()))
            launch.environment.emplace_back(std::string(profile.userVariable), user);
        launch.environment.emplace_back(variable,
                                        profile.startupInFolder ? folder_.string() : (folder_ / file).string());
    }
    return launch;
}

void StartupFiles::Remove() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
    files_.clear();
}

}  // namespace zu::shell
