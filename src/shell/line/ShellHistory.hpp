#pragma once
// The shell history: the lines the shell kept, newest last. What other
// sessions wrote to the file comes first, this session's own lines after
// them, so that Up walks this session's lines before the older ones; the
// file is read again when another session has added to it.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "shell/line/HistoryFile.hpp"

namespace zu::shell {

class ShellHistory {
public:
    static constexpr std::size_t Capacity = HistoryFile::Capacity;

    // This session's, in memory only. Empty lines and a repeat of the
    // newest line are not kept.
    void Add(std::string_view line);
    // A line the shell kept: as Add, and appended to the file when toFile.
    void Keep(std::string_view entry, bool toFile);
    // The lines shown, at most Limit() of them.
    std::size_t Size() const;
    // Line n from 0, the oldest shown first.
    std::string_view At(std::size_t n) const;

    // The shell's own bound (HISTSIZE); Capacity at most.
    void SetLimit(std::size_t lines);
    // Each kept line takes the place of every earlier one like it.
    void SetEraseDuplicates(bool erase) { eraseDuplicates_ = erase; }

    // Reads the file, which Keep then appends to; a missing file gives an
    // empty history; false when the file is there but cannot be read or is
    // not a regular file (the history is then left as it was, and kept in
    // memory only).
    bool Load(const std::string& path);
    // Why Load failed: errno, EINVAL for a file that is not a regular one.
    int LoadError() const { return loadError_; }
    // The file again, when another session has changed it; true when what
    // is shown changed.
    bool Refresh();
    // At the end: the file trimmed to Capacity lines; false when it could not
    // be, or a line could not be added to it.
    bool Finish();

private:
    struct Own {
        std::string text;
        bool inFile;
    };
    std::size_t Total() const { return older_.size() + own_.size(); }
    void TakeRecords(std::deque<std::string> records);
    void EraseEarlier(std::string_view entry);
    bool IsNewest(std::string_view line) const;
    void Push(std::string_view line, bool inFile);

    std::deque<std::string> older_;  // the file's lines but this session's own
    std::deque<Own> own_;
    std::optional<HistoryFile> file_;
    std::size_t limit_ = Capacity;
    bool eraseDuplicates_ = false;
    bool writeFailed_ = false;
    int loadError_ = 0;
};

}  // namespace zu::shell
