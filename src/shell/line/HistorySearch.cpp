/*
 * Walks the history from an index down to the oldest line, looking for one that holds the text
 * typed, and keeps the index found, not a copy of the line. Begin comes first: it sets the history
 * the searches read, which must stay alive as long as they run. A search that finds nothing leaves
 * the earlier match in place, so the line shown stays and only the label changes.
 */
#include "shell/line/HistorySearch.hpp"

#include "shell/line/ShellHistory.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {
constexpr std::string_view SearchLabel = "(reverse-i-search)`";
constexpr std::string_view FailedLabel = "(failed reverse-i-search)`";
constexpr std::string_view LabelEnd = "': ";
}  // namespace

void HistorySearch::Begin(const ShellHistory& history, std::string_view line, std::size_t cursorByte) {
    history_ = &history;
    original_.assign(line);
    originalCursor_ = cursorByte;
    text_.clear();
    match_.reset();
    matchByte_ = 0;
    failed_ = false;
}

void HistorySearch::Type(std::string_view utf8) {
    text_.append(utf8);
    // Starts at the line found, not below it, so that line stays if it holds the longer text too.
    Find(match_.value_or(history_->Size()), false);
}

void HistorySearch::EraseLast() {
    if (text_.empty()) return;
    // Steps back over continuation bytes, so a three-byte character goes whole.
    std::size_t end = text_.size() - 1;
    while (end > 0 && IsUtf8Continuation(text_[end])) --end;
    text_.erase(end);
    match_.reset();
    failed_ = false;
    if (!text_.empty()) Find(history_->Size(), false);
}

void HistorySearch::Older() {
    if (text_.empty()) {
        if (lastText_.empty()) return;
        text_ = lastText_;
        Find(match_.value_or(history_->Size()), false);
        return;
    }
    if (!match_) {
        Find(history_->Size(), false);
        return;
    }
    // At index 0 nothing older is left: the match stays and the search counts as failed.
    if (*match_ > 0) Find(*match_ - 1, true);
    else failed_ = true;
}

void HistorySearch::End() {
    if (!text_.empty()) lastText_ = text_;
}

// From index `from` down (history_->Size() for the newest); with skipSameLine,
// a line just like the one found is passed over.
void HistorySearch::Find(std::size_t from, bool skipSameLine) {
    std::string_view current = Line();
    // With 5 lines, from = 5 is capped and index 4 is looked at first; from = 2 begins at 2.
    for (std::size_t i = std::min(from + 1, history_->Size()); i-- > 0;) {
        std::string_view line = history_->At(i);
        if (skipSameLine && line == current) continue;
        std::size_t at = line.rfind(text_);
        if (at == std::string_view::npos) continue;
        match_ = i;
        matchByte_ = at;
        failed_ = false;
        return;
    }
    failed_ = true;
}

std::string HistorySearch::Label() const {
    std::string label(failed_ ? FailedLabel : SearchLabel);
    label += text_;
    label += LabelEnd;
    return label;
}

std::string_view HistorySearch::Line() const { return match_ ? history_->At(*match_) : std::string_view(original_); }

std::size_t HistorySearch::CursorByte() const { return match_ ? matchByte_ : originalCursor_; }

}  // namespace zu::shell
