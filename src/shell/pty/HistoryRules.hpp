#pragma once
// Which lines the shell's history keeps, as the shell itself tells zu. bash
// and zsh report at each prompt their rules and, where a line may reach a
// file, their own newest entry (with its number) into zu's folder; where
// none may, the line is kept as handed over. A line was kept when that entry
// changed, and the entry is the line as the shell joined it (a multi-line
// command in one). zsh lets a line its rules drop linger until the next
// line, so its leading-space and no-store rules are applied here; dash and
// mksh keep no such list, and a line that begins with a space is theirs to
// drop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/pty/ShellProfile.hpp"

namespace zu::shell {

struct HistoryRules {
    bool historyOn = true;
    bool ignoreSpace = false;         // a line that begins with a space is not kept
    bool eraseDuplicates = false;     // a kept line takes the place of the earlier ones like it
    bool noStore = false;             // zsh: a history listing (history, fc -l) is not kept
    bool ignorePatterns = false;      // bash: HISTIGNORE, which only bash can tell
    bool toFile = true;               // a history file is written
    std::optional<std::size_t> size;  // bash: HISTSIZE
};

struct ShellEntry {
    bool known = false;  // the shell has one
    std::uint64_t number = 0;
    std::string text;
    bool operator==(const ShellEntry&) const = default;
};

// The payload of the private marker, "history;FLAGS;SIZE"; none when it is another.
std::optional<HistoryRules> ParseHistoryMarker(std::string_view payload);
// The report file: "NUMBER" then two characters then the entry, as bash's
// `history 1` prints it.
ShellEntry ParseShellEntry(std::string_view listing);
ShellEntry ReadShellEntry(const std::filesystem::path& file);

struct KeptLine {
    std::string entry;  // what the history keeps
    std::string typed;  // its first line as typed, for the dictionary's ring
    bool toFile = true;
};

// The shell's lines from their hand-over to what the shell made of them.
class EntryRecorder {
public:
    explicit EntryRecorder(ShellKind kind) : kind_(kind) {}

    // A line the shell reads at its prompt.
    void HandedOver(std::string_view line, std::string_view typed);
    // Its continuation lines, at the shell's second prompt.
    void Continued(std::string_view piece);
    bool Pending() const { return !pieces_.empty(); }

    // The shell's report at its next prompt.
    std::optional<KeptLine> Report(const HistoryRules& rules, const ShellEntry& newest);
    // A prompt with no report since the line (dash, mksh, hooks gone), or the
    // shell gone: the line by the rules as last told.
    std::optional<KeptLine> Settle();
    // A line zu answers itself (a meta-command), by the same rules.
    bool Keeps(std::string_view line) const;
    const HistoryRules& Rules() const { return rules_; }

private:
    bool DroppedByRules(std::string_view line) const;
    std::optional<KeptLine> Take(std::optional<std::string> entry);

    ShellKind kind_;
    HistoryRules rules_;
    std::optional<ShellEntry> newest_;  // as last reported
    std::vector<std::string> pieces_;
    std::string typed_;
};

}  // namespace zu::shell
