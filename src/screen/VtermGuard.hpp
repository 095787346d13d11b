#pragma once
// Keeps from libvterm the sequences it mishandles, following each as
// libvterm reads it: controls inside are carried out and it goes on, ESC
// starts afresh, CAN and SUB end it (BEL too a device string), any other
// byte out of place makes it something else (but for bytes above ASCII
// right after ESC, which libvterm skips).
//
// REP (CSI n b, repeat the last character n times): libvterm steps the cursor
// on by the character's width, which never ends when that character took no
// column (there was none yet, or it was a lone combining mark). libvterm gets
// CAN in place of the final byte, which ends the sequence without effect, and
// the model repeats the character itself.
//
// A CSI sequence of more parameters than libvterm has room for: those
// beyond are dropped (as xterm ignores them); libvterm would write them past
// the end of its array.
//
// DECRC, SCORC and the resets of modes (one may leave the alternate screen):
// libvterm restores a saved cursor as it was saved, past the edge of a
// screen made smaller since; restored is called after each (and after a few
// sequences that only look like them), so that the model can move it in.
//
// DECRQSS (DCS $ q ... ST): libvterm answers an unknown request through a
// printf format that takes a length for a string, and it takes any piece of
// a device string that begins with $q for a request (the pieces depend on
// where the writes were cut, on controls and on bytes beyond ASCII). The
// model answers no queries and shows nothing of a device string, so each q
// in one is turned into a Q.
#include <cstdint>
#include <string_view>

namespace zu::screen {

class VtermGuard {
public:
    static constexpr std::string_view Cancel = "\x18";
    static constexpr std::string_view UnknownRequest = "Q";  // for a q in a device string
    static constexpr int MostRepeats = 1'000'000;
    static constexpr int MostParameters = 16;  // libvterm's room for a CSI sequence's parameters

    // Calls out(std::string_view) with the bytes for libvterm, repeat(int
    // count) where a REP stood and restored() after a cursor may have been
    // restored, in order.
    template <class Out, class Repeat, class Restored>
    void Feed(std::string_view bytes, Out&& out, Repeat&& repeat, Restored&& restored);

private:
    enum class Phase : std::uint8_t { Ground, Escape, Parameters, Device };
    enum class Found : std::uint8_t { Nothing, Repeat, StatusRequest, Dropped, Restore };
    // Follows a byte after ESC; tells whether it ends a REP, names a DECRQSS or is to be dropped.
    Found Step(char byte);
    Found StepParameter(char byte);
    Found StepDevice(char byte);

    Phase phase_ = Phase::Ground;
    int count_ = 0;        // REP's first parameter
    int separators_ = 0;   // of the CSI sequence's parameters, up to MostParameters
    bool leader_ = false;  // the CSI sequence began with a private marker such as '?'
    bool parameterSeen_ = false;
};

template <class Out, class Repeat, class Restored>
void VtermGuard::Feed(std::string_view bytes, Out&& out, Repeat&& repeat, Restored&& restored) {
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (phase_ == Phase::Ground) {
            at = bytes.find('\x1b', at);
            if (at == std::string_view::npos) break;
            phase_ = Phase::Escape;
            continue;
        }
        const Found found = Step(bytes[at]);
        if (found == Found::Nothing) continue;
        if (found == Found::Restore) {
            out(bytes.substr(runStart, at + 1 - runStart));
            restored();
            runStart = at + 1;
            continue;
        }
        if (at > runStart) out(bytes.substr(runStart, at - runStart));
        if (found == Found::StatusRequest) {
            out(UnknownRequest);
        } else if (found == Found::Repeat) {
            out(Cancel);
            repeat(count_ == 0 ? 1 : count_);
        }
        runStart = at + 1;
    }
    if (runStart < bytes.size()) out(bytes.substr(runStart));
}

}  // namespace zu::screen
