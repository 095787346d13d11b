#pragma once
// Small text operations every part of zu shares.
#include <array>
#include <cstdint>
#include <string_view>

#include "text/BoundedString.hpp"

namespace zu {

// The characters that end a command word.
inline constexpr std::array<std::uint8_t, 8> CommandDelimiters{' ', '*', '/', '<', '>', '?', '\\', '|'};

bool IsCommandDelimiter(std::uint8_t c);

// The longest leading part of the line that holds no command delimiter.
Line SplitCommandWord(const Line& line);

inline constexpr std::uint8_t UpperCaseChar(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline constexpr std::uint8_t LowerCaseChar(std::uint8_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

template <std::size_t N>
BoundedString<N> UpperCase(const BoundedString<N>& s) {
    BoundedString<N> out = s;
    for (std::size_t i = 1; i <= out.Length(); ++i) out.Set(i, UpperCaseChar(out.At(i)));
    return out;
}

template <std::size_t N>
BoundedString<N> LowerCase(const BoundedString<N>& s) {
    BoundedString<N> out = s;
    for (std::size_t i = 1; i <= out.Length(); ++i) out.Set(i, LowerCaseChar(out.At(i)));
    return out;
}

// Removes the space character (32 only) from both ends.
template <std::size_t N>
BoundedString<N> TrimSpaces(const BoundedString<N>& s) {
    std::string_view v = s.View();
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return BoundedString<N>(v);
}

// Decimal text of a signed 16-bit value, "-" for negatives, no padding.
BoundedString<6> IntToText(std::int16_t value);

// A piece of a text: start i (from 1; below 1 counts as 1) and length n; empty
// when n is 0 or less or i lies beyond the end; cut where the text ends.
template <std::size_t N>
BoundedString<N> Piece(const BoundedString<N>& s, int start, int length) {
    if (start < 1) start = 1;
    if (length <= 0 || start > static_cast<int>(s.Length())) return {};
    return BoundedString<N>(s.View().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

// Position (from 1) of the first occurrence of needle, 0 when absent.
template <std::size_t N>
int FindText(const BoundedString<N>& s, std::string_view needle) {
    auto at = s.View().find(needle);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace zu
