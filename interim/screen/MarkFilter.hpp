/*
 * Splits a byte stream that arrives in chunks into ordinary bytes and marks, reported in stream
 * order. Feed starts holding at an ESC, then either gives the held bytes back through Release or
 * passes a finished body to Emit. What is held survives between calls, so a sequence may be cut
 * anywhere by a chunk's end.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
namespace zu::screen {
enum class MarkKind : std::uint8_t { PromptStart, InputStart, OutputStart, CommandEnd, Private };
// A private mark's payload points into the filter's held bytes, which Feed clears after the
// callback; copy it to keep it.
struct Mark { MarkKind kind; int status = 0; std::string_view payload; };
class MarkFilter {
public:
    template <class OnBytes, class OnMark> void Feed(std::string_view chunk, OnBytes&& onBytes, OnMark&& onMark) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            char c = chunk[i];
            if (held_.empty()) {
                if (c != '\x1b') continue;
                // Text before the ESC goes out first, or a later mark would overtake it.
                if (i > from) onBytes(chunk.substr(from, i - from));
                held_.push_back(c);
                continue;
            }
            held_.push_back(c);
            if (held_.size() == 2 && c != ']') { Release(onBytes); from = i + 1; continue; }
            if (held_.size() > 2 && held_.size() <= 7) {
                std::string_view h(held_);
                bool ok = std::string_view("\x1b]133;").starts_with(h) || std::string_view("\x1b]6973;").starts_with(h);
                if (!ok) { Release(onBytes); from = i + 1; continue; }
            }
            if (c == '\a' || (c == '\\' && held_.size() >= 2 && held_[held_.size() - 2] == '\x1b')) {
                std::string_view body(held_);
                body.remove_prefix(2);
                body.remove_suffix(c == '\a' ? 1 : 2);
                Emit(body, onMark);
                held_.clear();
                from = i + 1;
            } else if (held_.size() > 4096) { Release(onBytes); from = i + 1; }
        }
        if (held_.empty() && from < chunk.size()) onBytes(chunk.substr(from));
    }
private:
    // The swap empties held_ before the callback runs, while the local string keeps the view
    // valid.
    template <class OnBytes> void Release(OnBytes& onBytes) { std::string h; h.swap(held_); onBytes(std::string_view(h)); }
    template <class OnMark> void Emit(std::string_view body, OnMark& onMark) {
        if (body.starts_with("6973;")) { onMark(Mark{MarkKind::Private, 0, body.substr(5)}); return; }
        body.remove_prefix(4);
        if (body.empty()) return;
        Mark m{MarkKind::PromptStart, 0, {}};
        switch (body[0]) {
        case 'A': m.kind = MarkKind::PromptStart; break;
        case 'B': m.kind = MarkKind::InputStart; break;
        case 'C': m.kind = MarkKind::OutputStart; break;
        case 'D': m.kind = MarkKind::CommandEnd; if (body.size() > 2) for (char d : body.substr(2)) if (d >= '0' && d <= '9') m.status = m.status * 10 + (d - '0'); break;
        default: return;
        }
        onMark(m);
    }
    // Empty outside a sequence. One that passes 4096 bytes unfinished is released as ordinary
    // bytes.
    std::string held_;
};
}  // namespace zu::screen
