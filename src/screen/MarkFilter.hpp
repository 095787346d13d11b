#pragma once
// Splits a program's output into the bytes for the terminal and zu's markers:
// the prompt marks OSC 133 ; A|B|C|D[;status] and zu's private OSC 6973 ;
// payload, each ended by BEL or ST (ESC \). Everything else, other OSC
// sequences included, goes on byte for byte. The bytes of a marker may arrive
// over several reads; a marker longer than MaxMarkerBytes is no marker and goes
// on as ordinary bytes. How the stream is cut into chunks changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zu::screen {

enum class MarkKind : std::uint8_t { PromptStart, InputStart, OutputStart, CommandEnd, Private };

struct Mark {
    MarkKind kind;
    int status = 0;            // CommandEnd: the N of "D;N", 0 without it
    std::string_view payload;  // Private: the text after "6973;", valid during the call only
};

class MarkFilter {
public:
    // A not-found report carries a whole command line (up to 4,095 bytes).
    static constexpr std::size_t MaxMarkerBytes = 8192;

    // Calls onBytes(std::string_view) for each run of ordinary bytes and
    // onMark(const Mark&) at the marker's place in the stream, in order.
    template <class OnBytes, class OnMark>
    void Feed(std::string_view chunk, OnBytes&& onBytes, OnMark&& onMark);

    // Bytes held back as the possible start of a marker.
    std::size_t Pending() const { return pending_.size(); }

private:
    enum class Verdict : std::uint8_t { Held, Released, Marked, Retake };
    enum class Phase : std::uint8_t { Escape, Introducer, Body, BodyEscape };

    void Begin();
    Verdict Take(char byte);
    Verdict TakeIntroducer(char byte);
    Verdict TakeBody(char byte);
    Verdict TakeBodyEscape(char byte);
    Verdict Complete(std::size_t terminatorBytes);
    std::string_view Released() const { return std::string_view(pending_).substr(0, released_); }
    void DropReleased();

    std::string pending_;  // the candidate marker so far, from its ESC on
    Phase phase_ = Phase::Escape;
    bool promptMark_ = false;   // the introducer was 133, not 6973
    std::size_t released_ = 0;  // leading bytes of pending_ found to be ordinary
    Mark mark_{MarkKind::PromptStart, 0, {}};
};

template <class OnBytes, class OnMark>
void MarkFilter::Feed(std::string_view chunk, OnBytes&& onBytes, OnMark&& onMark) {
    std::size_t runStart = 0;
    std::size_t at = 0;
    while (at < chunk.size()) {
        if (pending_.empty()) {
            const std::size_t escape = chunk.find('\x1b', at);
            if (escape == std::string_view::npos) break;
            at = escape + 1;
            // Most escapes are CSI sequences; only ESC ] can start a marker.
            if (at < chunk.size() && chunk[at] != ']') continue;
            if (escape > runStart) onBytes(chunk.substr(runStart, escape - runStart));
            Begin();
            continue;
        }
        const Verdict verdict = Take(chunk[at]);
        if (released_ > 0) {
            onBytes(Released());
            DropReleased();
        }
        if (verdict == Verdict::Marked) {
            onMark(static_cast<const Mark&>(mark_));
            pending_.clear();
        }
        if (verdict != Verdict::Retake) ++at;
        runStart = at;
    }
    if (pending_.empty() && runStart < chunk.size()) onBytes(chunk.substr(runStart));
}

}  // namespace zu::screen
