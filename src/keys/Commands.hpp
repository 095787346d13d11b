#pragma once
// The named commands a key can be bound to: readline's names where readline
// has the command, zu's own (macros, the plain-input toggle, the signals at
// the prompt) beside them. Keys become one of these before anything acts.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zu::keys {

enum class Command : std::uint8_t {
    None,  // unbound: the key does nothing
    // Moving.
    BeginningOfLine,
    EndOfLine,
    ForwardChar,
    BackwardChar,
    ForwardWord,
    BackwardWord,
    ShellForwardWord,
    ShellBackwardWord,
    ClearScreen,
    // Changing the text.
    SelfInsert,
    QuotedInsert,
    BracketedPasteBegin,  // the terminal's start of a paste: the caller reads the text to its end
    DeleteChar,
    BackwardDeleteChar,
    EndOfFile,  // delete-char, or on an empty line the end of input
    TransposeChars,
    TransposeWords,
    UpcaseWord,
    DowncaseWord,
    CapitalizeWord,
    OverwriteMode,
    // Killing and yanking.
    KillLine,
    UnixLineDiscard,
    KillWholeLine,
    KillWord,
    BackwardKillWord,
    ShellKillWord,
    ShellBackwardKillWord,
    UnixWordRubout,
    UnixFilenameRubout,
    Yank,
    YankPop,
    YankLastArg,
    YankNthArg,
    // Undoing.
    Undo,
    RevertLine,
    // History.
    AcceptLine,
    PreviousHistory,
    NextHistory,
    BeginningOfHistory,
    EndOfHistory,
    ReverseSearchHistory,
    ForwardSearchHistory,
    HistorySearchBackward,
    HistorySearchForward,
    EditAndExecuteCommand,
    // Completion.
    Complete,
    PossibleCompletions,
    MenuComplete,
    MenuCompleteBackward,
    // Keymaps and settings.
    Abort,
    DoLowercaseVersion,
    ReReadInitFile,
    ViEditingMode,
    EmacsEditingMode,
    ViMovementMode,
    ViInsertionMode,
    ViCommandKey,  // a key of vi's command mode: the vi interpreter reads it
    // zu's own.
    ZuMacro1,
    ZuMacro2,
    ZuMacro3,
    ZuMacro4,
    ZuMacro5,
    ZuMacro6,
    ZuMacro7,
    ZuMacro8,
    ZuMacro9,
    ZuMacro10,
    ZuPlainInput,  // Ctrl-\: the editor off, and on again
    Interrupt,
    Suspend,
};

inline constexpr std::size_t CommandCount = static_cast<std::size_t>(Command::Suspend) + 1;

struct CommandName {
    Command command;
    std::string_view name;
};

// In the order of the enum, so that a command's name is its entry.
inline constexpr std::array<CommandName, CommandCount> CommandNames{{
    {Command::None, ""},
    {Command::BeginningOfLine, "beginning-of-line"},
    {Command::EndOfLine, "end-of-line"},
    {Command::ForwardChar, "forward-char"},
    {Command::BackwardChar, "backward-char"},
    {Command::ForwardWord, "forward-word"},
    {Command::BackwardWord, "backward-word"},
    {Command::ShellForwardWord, "shell-forward-word"},
    {Command::ShellBackwardWord, "shell-backward-word"},
    {Command::ClearScreen, "clear-screen"},
    {Command::SelfInsert, "self-insert"},
    {Command::QuotedInsert, "quoted-insert"},
    {Command::BracketedPasteBegin, "bracketed-paste-begin"},
    {Command::DeleteChar, "delete-char"},
    {Command::BackwardDeleteChar, "backward-delete-char"},
    {Command::EndOfFile, "end-of-file"},
    {Command::TransposeChars, "transpose-chars"},
    {Command::TransposeWords, "transpose-words"},
    {Command::UpcaseWord, "upcase-word"},
    {Command::DowncaseWord, "downcase-word"},
    {Command::CapitalizeWord, "capitalize-word"},
    {Command::OverwriteMode, "overwrite-mode"},
    {Command::KillLine, "kill-line"},
    {Command::UnixLineDiscard, "unix-line-discard"},
    {Command::KillWholeLine, "kill-whole-line"},
    {Command::KillWord, "kill-word"},
    {Command::BackwardKillWord, "backward-kill-word"},
    {Command::ShellKillWord, "shell-kill-word"},
    {Command::ShellBackwardKillWord, "shell-backward-kill-word"},
    {Command::UnixWordRubout, "unix-word-rubout"},
    {Command::UnixFilenameRubout, "unix-filename-rubout"},
    {Command::Yank, "yank"},
    {Command::YankPop, "yank-pop"},
    {Command::YankLastArg, "yank-last-arg"},
    {Command::YankNthArg, "yank-nth-arg"},
    {Command::Undo, "undo"},
    {Command::RevertLine, "revert-line"},
    {Command::AcceptLine, "accept-line"},
    {Command::PreviousHistory, "previous-history"},
    {Command::NextHistory, "next-history"},
    {Command::BeginningOfHistory, "beginning-of-history"},
    {Command::EndOfHistory, "end-of-history"},
    {Command::ReverseSearchHistory, "reverse-search-history"},
    {Command::ForwardSearchHistory, "forward-search-history"},
    {Command::HistorySearchBackward, "history-search-backward"},
    {Command::HistorySearchForward, "history-search-forward"},
    {Command::EditAndExecuteCommand, "edit-and-execute-command"},
    {Command::Complete, "complete"},
    {Command::PossibleCompletions, "possible-completions"},
    {Command::MenuComplete, "menu-complete"},
    {Command::MenuCompleteBackward, "menu-complete-backward"},
    {Command::Abort, "abort"},
    {Command::DoLowercaseVersion, "do-lowercase-version"},
    {Command::ReReadInitFile, "re-read-init-file"},
    {Command::ViEditingMode, "vi-editing-mode"},
    {Command::EmacsEditingMode, "emacs-editing-mode"},
    {Command::ViMovementMode, "vi-movement-mode"},
    {Command::ViInsertionMode, "vi-insertion-mode"},
    {Command::ViCommandKey, "zu-vi-command"},
    {Command::ZuMacro1, "zu-macro-1"},
    {Command::ZuMacro2, "zu-macro-2"},
    {Command::ZuMacro3, "zu-macro-3"},
    {Command::ZuMacro4, "zu-macro-4"},
    {Command::ZuMacro5, "zu-macro-5"},
    {Command::ZuMacro6, "zu-macro-6"},
    {Command::ZuMacro7, "zu-macro-7"},
    {Command::ZuMacro8, "zu-macro-8"},
    {Command::ZuMacro9, "zu-macro-9"},
    {Command::ZuMacro10, "zu-macro-10"},
    {Command::ZuPlainInput, "zu-plain-input"},
    {Command::Interrupt, "zu-interrupt"},
    {Command::Suspend, "zu-suspend"},
}};

constexpr bool NamesFollowTheEnum() {
    for (std::size_t i = 0; i < CommandNames.size(); ++i)
        if (static_cast<std::size_t>(CommandNames[i].command) != i) return false;
    return true;
}
static_assert(NamesFollowTheEnum());

constexpr std::string_view NameOf(Command command) { return CommandNames[static_cast<std::size_t>(command)].name; }

// By readline's name, in any case as readline takes it; none for an unknown name.
std::optional<Command> CommandNamed(std::string_view name);

// 1..10 for zu-macro-1..10, else 0.
constexpr int MacroNumberOf(Command command) {
    int n = static_cast<int>(command) - static_cast<int>(Command::ZuMacro1) + 1;
    return n >= 1 && n <= 10 ? n : 0;
}
static_assert(MacroNumberOf(Command::ZuMacro10) == 10 && MacroNumberOf(Command::ZuPlainInput) == 0);

// Commands after which a kill joins the kill before it, as readline's do.
constexpr bool IsKill(Command command) {
    return command >= Command::KillLine && command <= Command::UnixFilenameRubout;
}

}  // namespace zu::keys
