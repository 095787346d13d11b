// The history's side of a session: each shell line from its hand-over to
// what the shell's own history made of it, reported at the next prompt.
// Only what the shell kept is in zu's history, its file and the
// dictionary's ring, and of that no line holding a secret.
#include <algorithm>

#include "shell/PtySession.hpp"
#include "shell/learning/ShellCorrection.hpp"

namespace zu::shell {

void PtySession::RecordHandedOver(std::string_view line, std::string_view typed) {
    continuationsToSkip_ = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n'));
    if (shellLine_) {
        SettleHistory();  // a line before it that no prompt followed
        entries_.HandedOver(line, typed);
    } else if (continuation_ && entries_.Pending() && tcgetpgrp(master_) == program_) {
        entries_.Continued(line);
    } else if (!settings_.KeepsOut(line)) {
        editor_.History().Add(line);  // the program's own, for this session
    }
}

void PtySession::OnHistoryReport(std::string_view payload) {
    std::optional<HistoryRules> rules = ParseHistoryMarker(payload);
    if (!rules) return;
    history_.SetLimit(rules->size.value_or(ShellHistory::Capacity));
    history_.SetEraseDuplicates(rules->eraseDuplicates);
    Keep(entries_.Report(*rules, ReadShellEntry(commands_.Reporting().historyFile)));
}

void PtySession::SettleHistory() { Keep(entries_.Settle()); }

// zu's own commands never reach the shell: its rules as last told decide.
void PtySession::KeepMetaLine(std::string_view line) {
    if (!entries_.Keeps(line)) return;
    Keep(KeptLine{std::string(line), std::string(line), entries_.Rules().toFile});
}

// A line holding a secret is kept nowhere, whatever the shell's rules.
void PtySession::Keep(std::optional<KeptLine> kept) {
    if (!kept || settings_.KeepsOut(kept->entry) || settings_.KeepsOut(kept->typed)) return;
    history_.Keep(kept->entry, kept->toFile);
    if (kept->toFile && correction_ != nullptr) correction_->Remember(kept->typed);
}

}  // namespace zu::shell
