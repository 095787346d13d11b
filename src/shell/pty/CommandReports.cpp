#include "shell/pty/CommandReports.hpp"

#include <fstream>

#include "shell/pty/PrivateMarks.hpp"

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

constexpr std::string_view ListFileName = "commands";
constexpr std::string_view HistoryFileName = "history";
constexpr std::string_view PathLine = "PATH=";  // no command's name holds "="

// A file name as a single-quoted shell word.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Both shells' `hash`-like words and keywords that are not files.
constexpr std::string_view Keywords = "! { } case do done elif else esac fi for if in then until while";

void AddWords(std::string_view words, std::vector<std::string>& names) {
    while (!words.empty()) {
        std::size_t space = words.find(' ');
        names.emplace_back(words.substr(0, space));
        if (space == std::string_view::npos) break;
        words.remove_prefix(space + 1);
    }
}
}  // namespace

std::string CommandListingScript(ShellKind kind, const fs::path& folder) {
    std::string file = Quoted(ReportingFor(kind, folder).listFile.string());
    std::string mark = privatemark::Marker(privatemark::CommandList);
    if (kind == ShellKind::Bash) {
        return "__zu_commands() { local s=$? k=\"$PATH:${#BASH_ALIASES[@]}\"; if [ \"$k\" != \"${__zu_known-}\" ]; "
               "then __zu_known=$k; "
               "{ printf 'PATH=%s\\n' \"$PATH\"; compgen -abk -A function; } >| " +
               file + " 2>/dev/null; printf '" + mark + "'; fi; return $s; }\n";
    }
    if (kind == ShellKind::Zsh) {
        return "__zu_commands() { local s=$? k=$PATH:${#aliases}:${#functions}; if [[ $k != ${__zu_known-} ]]; then "
               "__zu_known=$k; "
               "print -rl -- ${(k)commands} ${(k)builtins} ${(k)aliases} ${(k)functions} ${(k)reswords} >| " +
               file + " 2>/dev/null; print -rn -- '" + mark + "'; fi; return $s }\n";
    }
    if (kind == ShellKind::Mksh) {
        // ${ ...; } runs in the shell itself: no fork at a prompt.
        return "__zu_commands() { typeset s=$? k; k=\"PATH=$PATH\n${ alias +; typeset +f; }\"; if [[ $k != "
               "\"${__zu_known-}\" ]]; then "
               "__zu_known=$k; { print -r -- \"$k\" >| " +
               file + "; } 2>/dev/null; print -rn -- '" + mark +
               "'; fi; return $s; }\n"
               "PS1='${ __zu_commands; }'\"$PS1\"\n";
    }
    if (kind == ShellKind::Dash)
        return "PS1='" + privatemark::Marker(std::string(privatemark::PathPrefix) + "${PATH}") + "'\"$PS1\"\n";
    return {};
}

// bash's own rules and its newest entry as `history 1` lists it, without
// the time a HISTTIMEFORMAT would add; zsh's in the same form. The entry is
// written only where the shell's rules let it reach a file: otherwise the
// report is emptied and zu keeps the line as it was handed over, in memory.
// A line zsh lets linger though its rules drop it is not written even here.
std::string HistoryReportingScript(ShellKind kind, const fs::path& folder) {
    std::string file = Quoted(ReportingFor(kind, folder).historyFile.string());
    std::string mark = std::string(privatemark::Start) + std::string(privatemark::History);
    if (kind == ShellKind::Bash) {
        return "__zu_history() { local f= h=\":${HISTCONTROL-}:\" n=${HISTSIZE-}; [[ -o history ]] && f+=o; "
               "[[ $h == *:ignorespace:* || $h == *:ignoreboth:* ]] && f+=s; [[ $h == *:erasedups:* ]] && f+=e; "
               "[ -n \"${HISTIGNORE-}\" ] && f+=i; [ -n \"${HISTFILE-}\" ] && f+=w; "
               "case $n in ''|*[!0-9]*) n= ;; esac; "
               "{ { [[ $f == *w* ]] && HISTTIMEFORMAT= builtin history 1; } >| " +
               file + "; } 2>/dev/null; printf '" + mark + "%s;%s\a' \"$f\" \"$n\"; }\n";
    }
    if (kind == ShellKind::Zsh) {
        return "zmodload -i zsh/parameter 2>/dev/null\n"
               "__zu_history() { local f=o n=$((HISTCMD - 1)) h; [[ -o histignorespace ]] && f+=s; "
               "[[ -o histignorealldups ]] && f+=e; [[ -o histnostore ]] && f+=n; "
               "[[ -n ${HISTFILE-} && ${SAVEHIST-0} == <1-> ]] && f+=w; h=${history[$n]-}; "
               "[[ $f == *s* && $h == ' '* ]] && h=; "
               "{ { [[ $f == *w* ]] && print -r -- \"$n  $h\" } >| " +
               file + " } 2>/dev/null; print -rn -- '" + mark + "'$f';\a'; }\n";
    }
    return {};
}

std::vector<std::string> BuiltinsOf(ShellKind kind) {
    std::vector<std::string> names;
    std::string_view builtins = ProfileOf(kind).builtins;
    if (builtins.empty()) return names;
    AddWords(Keywords, names);
    AddWords(builtins, names);
    return names;
}

CommandReporting ReportingFor(ShellKind kind, const fs::path& folder) {
    CommandReporting how;
    if (ProfileOf(kind).listsCommands) how.listFile = folder / ListFileName;
    if (ProfileOf(kind).reportsHistory) how.historyFile = folder / HistoryFileName;
    how.kind = kind;
    how.builtins = BuiltinsOf(kind);
    return how;
}

bool CommandReports::Take(std::string_view payload) {
    if (payload == privatemark::CommandList) {
        ReadList();
        return true;
    }
    if (payload.starts_with(privatemark::PathPrefix)) {
        TakePath(payload.substr(privatemark::PathPrefix.size()));
        return true;
    }
    return false;
}

// One name a line; a line "PATH=..." has zu list that PATH's programs
// itself, which it does several times faster than bash's compgen -c.
void CommandReports::ReadList() {
    if (how_.listFile.empty()) return;
    std::ifstream file(how_.listFile, std::ios::binary);
    std::vector<std::string> names = how_.builtins;
    std::string path;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(PathLine)) path = line.substr(PathLine.size());
        else names.push_back(std::move(line));
    }
    commands_.Replace(std::move(names), path);
}

void CommandReports::TakePath(std::string_view path) {
    if (pathSeen_ && path == lastPath_) return;
    pathSeen_ = true;
    lastPath_.assign(path);
    commands_.Replace(how_.builtins, path);
}

}  // namespace zu::shell
