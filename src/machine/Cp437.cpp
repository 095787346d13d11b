#include "machine/Cp437.hpp"

#include <algorithm>

namespace zu::machine {

namespace {
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 256> entries{};
    constexpr ReverseTable() {
        for (std::size_t b = 0; b < 256; ++b) entries[b] = {Cp437ToUnicode[b], static_cast<std::uint8_t>(b)};
        std::sort(entries.begin(), entries.end());
    }
};
constexpr ReverseTable Reverse{};
}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    if (codePoint < 0x20) return std::nullopt;
    const auto& e = Reverse.entries;
    auto it = std::lower_bound(e.begin(), e.end(), std::pair<char32_t, std::uint8_t>{codePoint, 0});
    // The space stands for byte 0 on screen, but a typed space is byte 32 (handled above).
    if (it != e.end() && it->first == codePoint && it->second != 0) return it->second;
    auto alias = std::lower_bound(Cp437InputAliases.begin(), Cp437InputAliases.end(), codePoint,
                                  [](const Cp437Alias& a, char32_t c) { return a.codePoint < c; });
    if (alias != Cp437InputAliases.end() && alias->codePoint == codePoint) return alias->byte;
    return std::nullopt;
}

}  // namespace zu::machine
