#pragma once
// A text of at most N bytes (code page 437), stored with its length and no heap.
// Assigning a longer text keeps its first N characters. Positions count from 1
// wherever an operation takes a position; At() takes a 1-based index too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zu {

template <std::size_t N>
class BoundedString {
    static_assert(N >= 1 && N <= 255, "capacity is 1 to 255");

public:
    static constexpr std::size_t capacity = N;

    constexpr BoundedString() = default;
    constexpr BoundedString(std::string_view s) { Assign(s); }
    template <std::size_t M>
    constexpr BoundedString(const BoundedString<M>& other) {
        Assign(other.View());
    }

    constexpr BoundedString& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }
    template <std::size_t M>
    constexpr BoundedString& operator=(const BoundedString<M>& other) {
        Assign(other.View());
        return *this;
    }

    constexpr void Assign(std::string_view s) {
        length_ = static_cast<std::uint8_t>(s.size() < N ? s.size() : N);
        for (std::size_t i = 0; i < length_; ++i) bytes_[i] = static_cast<std::uint8_t>(s[i]);
    }

    constexpr std::size_t Length() const { return length_; }
    constexpr bool Empty() const { return length_ == 0; }
    constexpr bool Full() const { return length_ == N; }

    // Shortens the text; a larger value than the length changes nothing.
    constexpr void Truncate(std::size_t length) {
        if (length < length_) length_ = static_cast<std::uint8_t>(length);
    }
    constexpr void Clear() { length_ = 0; }

    // Character number i, from 1.
    constexpr std::uint8_t At(std::size_t i) const { return bytes_[i - 1]; }
    constexpr void Set(std::size_t i, std::uint8_t c) { bytes_[i - 1] = c; }

    // Appends when there is room; returns whether it did.
    constexpr bool Append(std::uint8_t c) {
        if (length_ >= N) return false;
        bytes_[length_++] = c;
        return true;
    }
    constexpr void Append(std::string_view s) {
        for (char c : s)
            if (!Append(static_cast<std::uint8_t>(c))) return;
    }
    template <std::size_t M>
    constexpr void Append(const BoundedString<M>& s) {
        Append(s.View());
    }

    // Inserts c before character i (1 to length + 1); the last character falls
    // off when the text is full.
    constexpr void InsertAt(std::size_t i, std::uint8_t c) {
        std::size_t last = length_ < N ? length_ : N - 1;
        for (std::size_t k = last; k >= i; --k) bytes_[k] = bytes_[k - 1];
        bytes_[i - 1] = c;
        if (length_ < N) ++length_;
    }
    // Removes character i (1 to length).
    constexpr void RemoveAt(std::size_t i) {
        for (std::size_t k = i; k < length_; ++k) bytes_[k - 1] = bytes_[k];
        --length_;
    }

    std::string_view View() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }
    const std::uint8_t* Data() const { return bytes_.data(); }

    template <std::size_t M>
    constexpr bool operator==(const BoundedString<M>& other) const {
        return View() == other.View();
    }
    constexpr bool operator==(std::string_view s) const { return View() == s; }

private:
    std::array<std::uint8_t, N> bytes_{};
    std::uint8_t length_ = 0;
};

using Line = BoundedString<128>;
using Word = BoundedString<24>;
using Message = BoundedString<255>;

}  // namespace zu
