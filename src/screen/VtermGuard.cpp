#include "screen/VtermGuard.hpp"

#include <algorithm>

namespace zu::screen {
namespace {

constexpr char Escape = '\x1b';

bool EndsSequence(char byte) { return byte == '\x18' || byte == '\x1a'; }  // CAN, SUB

// Carried out on the way, without ending the sequence.
bool PassesThrough(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b < 0x20 && byte != Escape && !EndsSequence(byte)) || b == 0x7F;
}

bool IsIntermediate(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsLeader(char byte) { return byte >= 0x3C && byte <= 0x3F; }

}  // namespace

VtermGuard::Found VtermGuard::Step(char byte) {
    if (byte == Escape) {
        phase_ = Phase::Escape;
        return Found::Nothing;
    }
    // BEL, CAN and SUB end a device string.
    if (phase_ == Phase::Device && (byte == '\a' || EndsSequence(byte))) {
        phase_ = Phase::Ground;
        return Found::Nothing;
    }
    if (PassesThrough(byte)) return Found::Nothing;
    switch (phase_) {
    case Phase::Escape:
        if (static_cast<unsigned char>(byte) >= 0x80) return Found::Nothing;  // libvterm skips these here
        // libvterm collects intermediates and still reads a later [ or P as CSI or DCS.
        if (IsIntermediate(byte)) return Found::Nothing;
        if (byte == '8') {  // DECRC (or DECALN after its #)
            phase_ = Phase::Ground;
            return Found::Restore;
        }
        phase_ = byte == '[' ? Phase::Parameters : byte == 'P' ? Phase::Device : Phase::Ground;
        count_ = 0;
        separators_ = 0;
        leader_ = false;
        parameterSeen_ = false;
        return Found::Nothing;
    case Phase::Parameters: return StepParameter(byte);
    case Phase::Device: return StepDevice(byte);
    case Phase::Ground: break;
    }
    return Found::Nothing;
}

// DCS, to its end: libvterm hands a device string on in pieces, which
// depend on where the writes were cut, on the controls inside and on the
// bytes beyond ASCII it passes over, and takes any piece that begins with $q
// for DECRQSS. So every q in the string counts as one.
VtermGuard::Found VtermGuard::StepDevice(char byte) { return byte == 'q' ? Found::StatusRequest : Found::Nothing; }

// CSI: leader bytes first (then it is no REP), parameters, then anything
// else ends what the guard follows. A separator past libvterm's last
// parameter, and the digits after it, are dropped: libvterm would store them
// beyond its array.
VtermGuard::Found VtermGuard::StepParameter(char byte) {
    if (IsLeader(byte) && !parameterSeen_) {
        leader_ = true;
        return Found::Nothing;
    }
    parameterSeen_ = true;
    if (byte >= '0' && byte <= '9') {
        if (separators_ == 0) count_ = std::min(count_ * 10 + (byte - '0'), MostRepeats);
        return separators_ < MostParameters ? Found::Nothing : Found::Dropped;
    }
    if (byte == ';' || byte == ':') {
        if (separators_ < MostParameters) ++separators_;
        return separators_ < MostParameters ? Found::Nothing : Found::Dropped;
    }
    phase_ = Phase::Ground;
    if (byte == 'u' || byte == 'l') return Found::Restore;  // SCORC, RM
    return byte == 'b' && !leader_ ? Found::Repeat : Found::Nothing;
}

}  // namespace zu::screen
