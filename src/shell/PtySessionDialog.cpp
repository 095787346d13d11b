// The session's side of the learning correction: what the shell says of a
// line (the not-found hook's marker, the status, the rows above the prompt),
// the dialog in place of the prompt, and meta-commands answered by zu.
#include <algorithm>

#include "shell/PtySession.hpp"
#include "shell/learning/ShellCorrection.hpp"
#include "shell/pty/PrivateMarks.hpp"

namespace zu::shell {

namespace {
const std::string NotFoundPayload = std::string(privatemark::NotFound) + ";";
// The not-found message of a shell without a hook stands just above the
// prompt; a long word may wrap it over a few rows.
constexpr int RowsForMessage = 4;
}  // namespace

void PtySession::NoteForCorrection(const screen::Mark& mark) {
    if (correction_ == nullptr) return;
    if (mark.kind == screen::MarkKind::Private && mark.payload.starts_with(NotFoundPayload)) {
        correction_->NoteNotFound(mark.payload.substr(NotFoundPayload.size()));
    } else if (mark.kind == screen::MarkKind::CommandEnd) {
        std::vector<std::string> rows;
        if (correction_->ReadsRowsAt(mark.status)) {
            int at = model_.Cursor().row;
            for (int row = std::max(0, at - RowsForMessage); row <= at; ++row) rows.push_back(model_.RowText(row));
        }
        correction_->NoteCommandEnd(mark.status, rows);
    }
}

// At the prompt after a failed command: the question in the prompt's place,
// or, when zu is certain, the corrected line handed over at once.
void PtySession::OpenDialog() {
    if (correction_ == nullptr || !correction_->DialogDue()) return;
    // Pasted lines go on as pasted: no question comes between them.
    if (!EditsLine(state_) || editor_.Characters() != 0) {
        correction_->Leave();
        return;
    }
    ShellCorrection::Step step = correction_->OpenDialog();
    if (step.kind == ShellCorrection::Step::Kind::HandOver) {
        HandOverCorrected(step.line);
        return;
    }
    scratch_ = "\r";
    if (promptRows_ > 0) scratch_ += "\x1b[" + std::to_string(promptRows_) + "A";
    scratch_ += "\x1b[J";
    Show(scratch_);
    shellPrompt_ = std::move(promptText_);
    AskAt(step.text);
    Enter(SessionState::InDialog);
    FlushTerminal();
}

// The question's last row stands in for the prompt while the reply is
// edited, so that output of a background job draws it again below.
void PtySession::AskAt(std::string_view text) {
    Show(text);
    auto rowStart = text.find_last_of("\r\n");
    promptText_.assign(rowStart == std::string_view::npos ? text : text.substr(rowStart + 1));
    promptRows_ = 0;
    SetLineStart({model_.Cursor().row, 0});
    editor_.Start(model_.Cursor(), size_.rows, size_.columns, LongestLine);
}

void PtySession::DialogKey(LineEditor::Outcome outcome) {
    switch (outcome) {
    case LineEditor::Outcome::Editing: break;
    case LineEditor::Outcome::Submitted: DialogReply(); break;
    case LineEditor::Outcome::SwitchToPlain:
    case LineEditor::Outcome::Interrupted:
    case LineEditor::Outcome::EndOfFile: LeaveDialog(); break;
    }
}

// The line stays in sight with zu's answer below it. zu's messages bring
// their own line feed, as in the virtual PC, so after them the line's own
// Enter only goes back to the row's start; a blank row would split them.
void PtySession::ShowAfterLine(std::string_view text) {
    ShowToLineEnd();
    Show(text.starts_with('\n') ? "\r" : "\r\n");
    Show(text);
}

void PtySession::DialogReply() {
    std::string reply(editor_.Text());
    ShellCorrection::Step step = correction_->Answer(reply);
    std::fill(reply.begin(), reply.end(), '\0');
    if (step.kind == ShellCorrection::Step::Kind::Read) {
        if (step.text.empty()) {
            scratch_.clear();
            editor_.EraseDrawn(scratch_);
            Show(scratch_);
            editor_.Start(model_.Cursor(), size_.rows, size_.columns, LongestLine);
        } else {
            ShowAfterLine({});
            AskAt(step.text);
        }
        return;
    }
    ShowAfterLine(step.text);
    EndDialog();
    PromptAgain();
    if (step.kind == ShellCorrection::Step::Kind::MoveOn) {
        // Typed at the prompt, as it were: translated and kept as any line.
        editor_.Paste(step.line);
        DrawEditor();
        HandOver();
        return;
    }
    HandOverCorrected(step.line);
}

void PtySession::LeaveDialog() {
    correction_->Refuse();
    ShowAfterLine({});
    EndDialog();
    PromptAgain();
}

void PtySession::EndDialog() {
    if (state_ == SessionState::InDialog) Enter(SessionState::Editing);
    promptText_ = std::move(shellPrompt_);
    shellPrompt_.clear();
}

// The prompt drawn again below zu's output, and a fresh line after it.
void PtySession::PromptAgain() {
    if (model_.Cursor().column != 0) Show("\r\n");
    ShowPrompt();
    promptRows_ = RowsAbove(model_.Cursor());
    editor_.Start(model_.Cursor(), size_.rows, size_.columns, LongestHeld);
    FlushTerminal();
}

void PtySession::AnswerMeta(std::string_view answer) {
    KeepMetaLine(editor_.Text());
    ShowAfterLine(answer);
    PromptAgain();
}

// As if typed and ended with Enter: the kernel's echo shows what runs.
void PtySession::HandOverCorrected(const std::string& line) {
    editor_.Paste(line);
    DrawEditor();
    corrected_ = true;
    HandOver();
}

// Enter on a shell line: a meta-command is answered here and the prompt
// comes back; any other line goes on, its command word translated (line).
bool PtySession::AnswerSubmission(std::string& line) {
    if (corrected_ || !shellLine_) return true;
    if (IsSettingsCommand(editor_.Text())) {
        AnswerMeta(settings_.Reread());
        return false;
    }
    if (correction_ == nullptr) return true;
    ShellCorrection::Submission s = correction_->Submit(editor_.Text());
    if (s.meta) {
        AnswerMeta(s.output);
        return false;
    }
    line = std::move(s.line);
    if (!s.output.empty()) {
        ShowAfterLine(s.output);
        PromptAgain();
        editor_.Paste(line);
        DrawEditor();
    }
    return true;
}

}  // namespace zu::shell
