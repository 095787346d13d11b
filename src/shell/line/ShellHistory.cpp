/*
 * Presents two queues as one list: older_ with lines from the file, then own_ with this session's.
 * New lines go through Push, which holds the sum within Capacity, while Load and Refresh rebuild
 * older_ through TakeRecords. The limit only narrows what Size and At show.
 */
#include "shell/line/ShellHistory.hpp"

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

namespace zu::shell {

namespace {
template <typename Lines>
void KeepNewest(Lines& lines, std::size_t most) {
    while (lines.size() > most) lines.pop_front();
}
}  // namespace

void ShellHistory::Add(std::string_view line) {
    if (line.empty() || IsNewest(line)) return;
    Push(line, false);
}

// Earlier copies go first, so with eraseDuplicates_ a repeated line is added again as the newest.
void ShellHistory::Keep(std::string_view entry, bool toFile) {
    if (entry.empty()) return;
    if (eraseDuplicates_) EraseEarlier(entry);
    if (IsNewest(entry)) return;
    bool written = toFile && file_ && file_->Append(entry);
    // Stays set once an append fails, so that Finish can report it.
    writeFailed_ = writeFailed_ || (toFile && file_ && !written);
    Push(entry, written);
}

void ShellHistory::Push(std::string_view line, bool inFile) {
    own_.push_back({std::string(line), inFile});
    KeepNewest(own_, Capacity);
    // own_ is trimmed first, so this subtraction cannot go below zero; older lines give way to the
    // session's own.
    KeepNewest(older_, Capacity - own_.size());
}

bool ShellHistory::IsNewest(std::string_view line) const { return Size() > 0 && At(Size() - 1) == line; }

void ShellHistory::EraseEarlier(std::string_view entry) {
    std::erase(older_, entry);
    std::erase_if(own_, [&](const Own& own) { return own.text == entry; });
}

std::size_t ShellHistory::Size() const { return std::min(Total(), limit_); }

std::string_view ShellHistory::At(std::size_t n) const {
    std::size_t index = Total() - Size() + n;
    return index < older_.size() ? std::string_view(older_[index]) : std::string_view(own_[index - older_.size()].text);
}

void ShellHistory::SetLimit(std::size_t lines) { limit_ = std::min(lines, Capacity); }

bool ShellHistory::Load(const std::string& path) {
    file_.emplace(path);
    file_->RemoveStaleTemporaries();
    std::vector<std::string> records;
    if (!file_->Read(records)) {
        // errno is saved before the reset, which might change it.
        loadError_ = errno;
        file_.reset();  // nothing is written to what could not be read
        return false;
    }
    own_.clear();
    TakeRecords(std::deque<std::string>(records.begin(), records.end()));
    return true;
}

bool ShellHistory::Refresh() {
    if (!file_ || !file_->Changed()) return false;
    std::vector<std::string> records;
    if (!file_->Read(records)) return false;
    // This session's lines in the file are its own: matched from the newest
    // back, the rest are other sessions' (or older).
    std::deque<std::string> others;
    // Both lists are walked from the newest back. With own lines a, b and records a, x, b, only x
    // is left for others.
    auto own = own_.rbegin();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        while (own != own_.rend() && !own->inFile) ++own;
        if (own != own_.rend() && own->text == *record) {
            ++own;
            continue;
        }
        others.push_front(std::move(*record));
    }
    TakeRecords(std::move(others));
    return true;
}

void ShellHistory::TakeRecords(std::deque<std::string> records) {
    older_ = std::move(records);
    if (eraseDuplicates_) {
        // The session's own copy wins over the file's.
        for (const Own& own : own_) std::erase(older_, own.text);
        std::deque<std::string> newest;  // the last of each
        std::set<std::string, std::less<>> seen;
        for (auto line = older_.rbegin(); line != older_.rend(); ++line)
            if (seen.insert(*line).second) newest.push_front(std::move(*line));
        older_ = std::move(newest);
    }
    KeepNewest(older_, Capacity - own_.size());
}

// Trim runs even after a failed append, since it is tested first.
bool ShellHistory::Finish() { return !file_ || (file_->Trim() && !writeFailed_); }

}  // namespace zu::shell
