#include "keys/KeyReader.hpp"

#include <algorithm>

#include "keys/KeyNotation.hpp"
#include "text/Utf8.hpp"

namespace zu::keys {

namespace {

std::size_t Utf8Length(unsigned char lead) { return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1; }

bool IsCsiFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

// The length of a terminal's control sequence at the start of bytes (Esc [
// parameters final, or Esc O and one byte); 0 while it is not complete.
std::size_t ControlSequenceLength(std::string_view bytes) {
    if (bytes.size() < 3) return 0;
    if (bytes[1] == 'O') return 3;
    for (std::size_t at = 2; at < bytes.size(); ++at)
        if (IsCsiFinal(static_cast<unsigned char>(bytes[at]))) return at + 1;
    return 0;
}

bool StartsControlSequence(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == Escape && (bytes[1] == '[' || bytes[1] == 'O');
}

}  // namespace

KeyReader::Match KeyReader::Longest() const {
    Match match;
    std::string_view waiting = Waiting();
    for (std::size_t length = 1; length <= waiting.size(); ++length) {
        Keymap::Probe probe = keymap_->Find(waiting.substr(0, length));
        if (probe.exact) {
            match.boundLength = length;
            match.binding = probe.exact;
        }
        if (!probe.longer) {
            match.failedAt = length;
            break;
        }
    }
    return match;
}

bool KeyReader::WaitsForTimeout() const {
    Match match = Longest();
    return match.failedAt == 0 && match.binding != nullptr;
}

std::optional<KeyEvent> KeyReader::Next(bool timedOut) {
    if (Waiting().empty()) return std::nullopt;
    Match match = Longest();
    bool complete = match.failedAt != 0 || timedOut;
    if (match.binding && complete) {
        if (match.binding == &keymap_->Printable() && match.boundLength == 1) return Character(match.binding, timedOut);
        return Take(match.boundLength, match.binding);
    }
    if (match.failedAt != 0) return Unbound(match.failedAt, timedOut);
    return std::nullopt;
}

std::optional<KeyEvent> KeyReader::Take(std::size_t length, const Binding* binding) {
    KeyEvent event{binding, std::string(Waiting().substr(0, length))};
    // Meta-Shift-B does what Meta-b does, where nothing of its own is bound.
    if (binding && binding->command == Command::DoLowercaseVersion) {
        std::string lower = event.keys;
        char& last = lower.back();
        if (last >= 'A' && last <= 'Z') last = static_cast<char>(last - 'A' + 'a');
        event.binding = lower == event.keys ? nullptr : keymap_->Find(lower).exact;
    }
    taken_ += length;
    if (taken_ == bytes_.size()) {
        bytes_.clear();
        taken_ = 0;
    }
    return event;
}

// A character of several bytes inserts itself whole; a malformed or cut one
// goes as far as it is, for the line to refuse.
std::optional<KeyEvent> KeyReader::Character(const Binding* binding, bool timedOut) {
    std::string_view waiting = Waiting();
    std::size_t length = Utf8Length(static_cast<unsigned char>(waiting[0]));
    std::size_t have = 1;
    while (have < length && have < waiting.size() && IsUtf8Continuation(waiting[have])) ++have;
    if (have < length && have == waiting.size() && !timedOut) return std::nullopt;
    return Take(have, binding);
}

// An unbound terminal key goes whole, so that no part of it types itself.
std::optional<KeyEvent> KeyReader::Unbound(std::size_t failedAt, bool timedOut) {
    std::string_view waiting = Waiting();
    if (!StartsControlSequence(waiting)) return Take(failedAt, nullptr);
    std::size_t length = ControlSequenceLength(waiting);
    if (length == 0) return timedOut ? Take(waiting.size(), nullptr) : std::nullopt;
    return Take(std::max(length, failedAt), nullptr);
}

}  // namespace zu::keys
