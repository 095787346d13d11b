#pragma once
// Bytes from the terminal to bindings, through one keymap. A sequence that
// is bound and also begins a longer one (Esc in vi's insert map, "\e[A"
// bound beside it) waits for the caller's keyseq timeout; one that is only a
// prefix (Ctrl-X before Ctrl-U) waits for the next byte however long it takes.
#include <optional>
#include <string>
#include <string_view>

#include "keys/Keymap.hpp"

namespace zu::keys {

// binding points into the keymap: act on it before the keymap changes.
struct KeyEvent {
    const Binding* binding = nullptr;  // none: the keys are bound to nothing and do nothing
    std::string keys;                  // the bytes it took: a whole UTF-8 character for self-insert

    Command CommandOrNone() const { return binding ? binding->command : Command::None; }
};

class KeyReader {
public:
    explicit KeyReader(const Keymap& keymap) : keymap_(&keymap) {}

    // Vi mode switches maps between keys; the bytes waiting stay.
    void UseKeymap(const Keymap& keymap) { keymap_ = &keymap; }
    void Push(std::string_view bytes) { bytes_ += bytes; }

    // The next whole key, if the bytes so far make one. With timedOut (the
    // keyseq timeout passed with no byte) an ambiguous sequence is taken as
    // its bound part.
    std::optional<KeyEvent> Next(bool timedOut = false);

    bool Pending() const { return taken_ < bytes_.size(); }
    // Whether a timeout would decide something: wait keyseq-timeout before
    // calling Next(true), else wait for the next byte.
    bool WaitsForTimeout() const;

private:
    struct Match {
        std::size_t boundLength = 0;  // the longest bound prefix of the bytes waiting
        const Binding* binding = nullptr;
        std::size_t failedAt = 0;  // length at which no key continues; 0 when all bytes may go on
    };
    Match Longest() const;
    std::optional<KeyEvent> Take(std::size_t length, const Binding* binding);
    std::optional<KeyEvent> Character(const Binding* binding, bool timedOut);
    std::optional<KeyEvent> Unbound(std::size_t failedAt, bool timedOut);

    const Keymap* keymap_;
    // The bytes pushed; those before taken_ are gone already. Taking a key
    // moves no byte, so a long run of keys costs no more per key than one.
    std::string_view Waiting() const { return std::string_view(bytes_).substr(taken_); }
    std::string bytes_;
    std::size_t taken_ = 0;
};

}  // namespace zu::keys
