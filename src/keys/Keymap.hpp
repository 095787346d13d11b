#pragma once
// A keymap: byte sequences to what they do, a named command or a macro text
// typed as if by the keys. Prefixes are found by order: every key that
// starts with a sequence sorts right after it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "keys/Commands.hpp"

namespace zu::keys {

struct Binding {
    Command command = Command::None;
    std::string macro;  // with command None: the text the keys stand for
    bool Bound() const { return command != Command::None || !macro.empty(); }
};

class Keymap {
public:
    // What a printable key (ASCII from space to ~, or a UTF-8 character) does
    // when nothing is bound to it: self-insert, or nothing in vi's command map.
    explicit Keymap(Command printable = Command::SelfInsert);

    void Bind(std::string_view keys, Binding binding);  // an unbound binding removes the key
    void Bind(std::string_view keys, Command command) { Bind(keys, Binding{command, {}}); }

    struct Probe {
        const Binding* exact = nullptr;  // bound to these keys themselves
        bool longer = false;             // keys bound that start with these
    };
    Probe Find(std::string_view keys) const;
    const Binding& Printable() const { return printable_; }

private:
    std::map<std::string, Binding, std::less<>> bindings_;
    // Bindings by their first byte: most typed keys begin none, and need no search.
    std::array<std::uint16_t, 256> startingWith_{};
    Binding printable_;
};

enum class KeymapName : unsigned char { Emacs, ViInsert, ViCommand };
inline constexpr std::size_t KeymapCount = 3;

struct Keymaps {
    Keymap emacs{Command::SelfInsert};
    Keymap viInsert{Command::SelfInsert};
    Keymap viCommand{Command::ViCommandKey};

    Keymap& operator[](KeymapName name);
    const Keymap& operator[](KeymapName name) const;
};

bool IsPrintableLead(unsigned char byte);  // a byte a printable key starts with

}  // namespace zu::keys
