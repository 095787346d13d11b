#pragma once
// What the user typed and zu has not yet taken: the bytes, the deadline by
// which a lone Esc is a key of its own, and the lines of a bracketed paste,
// each waiting for a line request. It may hold a password: what goes is
// wiped.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zu::shell {

using Clock = std::chrono::steady_clock;

void Wipe(std::string& bytes);

struct PastedLine {
    std::string text;
    bool complete;  // ended with a newline: handed over as soon as it is on the line
};

class TypedInput {
public:
    void Append(std::string_view bytes) { bytes_.append(bytes); }
    bool Empty() const { return bytes_.empty(); }
    std::string_view Pending() const { return bytes_; }
    void Drop(std::size_t count);
    void DropAll() { Wipe(bytes_); }

    void WaitForMoreUntil(Clock::time_point at) { escapeDeadline_ = at; }
    void StopWaiting() { escapeDeadline_.reset(); }
    const std::optional<Clock::time_point>& EscapeDeadline() const { return escapeDeadline_; }

    static constexpr std::string_view PasteStart = "\x1b[200~";
    static constexpr std::string_view PasteEnd = "\x1b[201~";

    // A bracketed paste at the front goes into lines; false while its end is on its way.
    bool StartsWithPaste() const { return Pending().starts_with(PasteStart); }
    bool TakePaste();
    bool HasPastedLines() const { return !pasted_.empty(); }
    std::optional<PastedLine> NextPastedLine();
    void DropPaste();

    // Takes each signal key out of the bytes (and with flush the bytes before
    // it), in order; onKey gets the key, and the paste is dropped.
    template <class OnKey>
    void TakeSignalKeys(bool flush, OnKey onKey) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            char c = bytes_[i];
            if (!onKey(c)) continue;
            DropPaste();
            if (flush) {
                bytes_.erase(0, i + 1);
                i = static_cast<std::size_t>(-1);
            } else {
                bytes_.erase(i, 1);
                --i;
            }
        }
    }

private:
    std::string bytes_;
    std::optional<Clock::time_point> escapeDeadline_;
    std::deque<PastedLine> pasted_;  // one per line request
};

}  // namespace zu::shell
