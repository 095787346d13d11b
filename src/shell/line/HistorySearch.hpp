#pragma once
// Ctrl-R: the history searched backwards as the text is typed, as bash's
// reverse-i-search does. Each character typed narrows the search from the
// line found so far; Ctrl-R again finds the next older line that holds the
// text (with no text yet, the text of the search before). The host draws
// Label() where the prompt was and Line() after it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zu::shell {

class ShellHistory;

class HistorySearch {
public:
    // A search over history, from the line being edited (and where its cursor is).
    void Begin(const ShellHistory& history, std::string_view line, std::size_t cursorByte);
    void Type(std::string_view utf8);
    void EraseLast();  // one character less, and the search again from the newest line
    void Older();
    // What is found is kept for the next search's Ctrl-R.
    void End();

    std::string Label() const;
    std::string_view Text() const { return text_; }
    std::string_view Line() const;   // the line found, or the one being edited
    std::size_t CursorByte() const;  // where the text is in it
    std::string_view Original() const { return original_; }
    std::size_t OriginalCursorByte() const { return originalCursor_; }
    bool Failed() const { return failed_; }
    std::optional<std::size_t> Found() const { return match_; }  // the line's index in the history

private:
    // The newest line at index `from` or older that holds the text.
    void Find(std::size_t from, bool skipSameLine);

    const ShellHistory* history_ = nullptr;
    std::string original_;
    std::size_t originalCursor_ = 0;
    std::string text_;
    std::string lastText_;
    std::optional<std::size_t> match_;  // index in the history
    std::size_t matchByte_ = 0;
    bool failed_ = false;
};

}  // namespace zu::shell
