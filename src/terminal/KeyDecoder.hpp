#pragma once
// Turns the bytes a terminal sends into PC keys: the key sequences of its
// terminfo entry and of xterm, and typed characters in the locale's encoding.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/KeyTable.hpp"

namespace zu::terminal {

class KeyDecoder {
public:
    // The key sequences of the current terminfo entry, then xterm's for the
    // keys it lacks.
    static KeyDecoder ForCurrentTerminal();

    // A sequence starting with Esc; the first one added for a string of bytes
    // wins. Single characters are always read as typed, so others are ignored.
    void Add(std::string_view sequence, Key key);

    struct Step {
        std::size_t used = 0;    // bytes taken from the front; 0: wait for more
        std::optional<Key> key;  // none for bytes that make no PC key
        char32_t character = 0;  // the Unicode character typed, for typed characters (a PC key or not)
    };
    // The next key at the front of the bytes. While more may still come, an
    // unfinished sequence or character waits; once nothing more comes, an Esc
    // that starts no known sequence is the Esc key, and the bytes after it
    // are keys of their own. Sequences zu does not know are dropped whole.
    Step Next(std::string_view bytes, bool morePossible) const;

private:
    struct Entry {
        std::string bytes;
        Key key;
    };
    Step NextSequence(std::string_view bytes, bool morePossible) const;
    Step NextCharacter(std::string_view bytes, bool morePossible) const;

    std::vector<Entry> entries_;
    Key delKey_ = BackspaceKey;  // what DEL (127) is
};

}  // namespace zu::terminal
