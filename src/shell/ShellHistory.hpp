#pragma once
// The shell history: the lines handed to the shell, newest last, kept in a
// file of its own (one line per line of text).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace zu::shell {

class ShellHistory {
public:
    static constexpr std::size_t Capacity = 1000;

    // Empty lines and a repeat of the newest line are not kept.
    void Add(std::string_view line);
    std::size_t Size() const { return lines_.size(); }
    // Line n from 0, the oldest first.
    std::string_view At(std::size_t n) const { return lines_[n]; }

    // A missing file gives an empty history; false when the file is there
    // but cannot be read (the history is then left as it was).
    bool Load(const std::string& path);
    // Through path.PID.tmp and a rename, so a crash leaves the old file or the
    // new one whole; false when it could not be written.
    bool Save(const std::string& path) const;

private:
    std::deque<std::string> lines_;
};

}  // namespace zu::shell
