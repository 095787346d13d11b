#pragma once
// What reaches libvterm is valid UTF-8: each ill-formed sequence becomes one
// U+FFFD, and the C1 characters U+0080..U+009F are left out (libvterm gives
// them the width -1 and walks the cursor off the left edge). libvterm's own
// decoder, given bad bytes, draws a different number of replacements
// depending on where the reads were cut; this filter does not, and holds an
// unfinished character back until its next bytes come.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/AsciiWords.hpp"

namespace zu::screen {

class Utf8Filter {
public:
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";

    // Calls out(std::string_view) with the filtered bytes, in order.
    template <class Out>
    void Feed(std::string_view bytes, Out&& out);
    // The start of a character waits for the rest of it.
    bool Holding() const { return !held_.empty(); }

private:
    enum class Kind : std::uint8_t { Valid, Control1, Invalid, Unfinished };
    struct Step {
        Kind kind;
        std::size_t length;  // the bytes it takes; Invalid: those one U+FFFD stands for
    };
    // The sequence that starts with the byte at `at`, which is not ASCII.
    static Step Examine(std::string_view bytes, std::size_t at);
    static std::size_t AsciiEnd(std::string_view bytes, std::size_t at);
    template <class Out>
    std::size_t FinishHeld(std::string_view bytes, Out& out);

    std::string held_;  // the start of a character cut off by the end of a read
};

template <class Out>
void Utf8Filter::Feed(std::string_view bytes, Out&& out) {
    if (!held_.empty()) {
        const std::size_t taken = FinishHeld(bytes, out);
        if (!held_.empty()) return;
        bytes.remove_prefix(taken);
    }
    std::size_t runStart = 0;
    for (std::size_t at = AsciiEnd(bytes, 0); at < bytes.size(); at = AsciiEnd(bytes, at)) {
        const Step step = Examine(bytes, at);
        if (step.kind == Kind::Valid) {
            at += step.length;
            continue;
        }
        if (at > runStart) out(bytes.substr(runStart, at - runStart));
        if (step.kind == Kind::Unfinished) {
            held_.assign(bytes.substr(at));
            return;
        }
        if (step.kind == Kind::Invalid) out(Replacement);
        at += step.length;
        runStart = at;
    }
    if (runStart < bytes.size()) out(bytes.substr(runStart));
}

// Completes the held character with the first bytes of this read; returns how many it took.
template <class Out>
std::size_t Utf8Filter::FinishHeld(std::string_view bytes, Out& out) {
    const std::size_t heldBytes = held_.size();
    std::string joined = held_;
    joined.append(bytes.substr(0, 4 - heldBytes));
    const Step step = Examine(joined, 0);
    if (step.kind == Kind::Unfinished) {
        held_ = joined;
        return bytes.size();
    }
    if (step.kind == Kind::Valid) out(std::string_view(joined).substr(0, step.length));
    if (step.kind == Kind::Invalid) out(Replacement);
    held_.clear();
    return step.length - heldBytes;
}

inline std::size_t Utf8Filter::AsciiEnd(std::string_view bytes, std::size_t at) {
    while (at + sizeof(std::uint64_t) <= bytes.size() && (WordAt(bytes.data() + at) & HighBits) == 0)
        at += sizeof(std::uint64_t);
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

}  // namespace zu::screen
