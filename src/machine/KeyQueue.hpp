#pragma once
// The keyboard BIOS buffer: (character, scan code) pairs, oldest first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/ControlCharacters.hpp"

namespace zu::machine {

struct Key {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    constexpr bool operator==(const Key&) const = default;
};

// Ctrl-C, or Ctrl-Break, which leaves 0000h in the buffer.
constexpr bool IsBreakKey(Key k) {
    return k.character == control::CtrlC || k == Key{0, 0};
}

class KeyQueue {
public:
    static constexpr std::size_t Capacity = 256;

    bool Push(Key k) {
        if (count_ == Capacity) return false;
        keys_[(first_ + count_) % Capacity] = k;
        ++count_;
        return true;
    }
    std::optional<Key> Peek() const {
        if (count_ == 0) return std::nullopt;
        return keys_[first_];
    }
    std::optional<Key> Pop() {
        if (count_ == 0) return std::nullopt;
        Key k = keys_[first_];
        first_ = (first_ + 1) % Capacity;
        --count_;
        return k;
    }
    // The key at position i from the oldest (0); there must be one.
    Key At(std::size_t i) const { return keys_[(first_ + i) % Capacity]; }
    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }
    void Clear() { first_ = count_ = 0; }

private:
    std::array<Key, Capacity> keys_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace zu::machine
