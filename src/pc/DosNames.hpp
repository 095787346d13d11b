#pragma once
// DOS compares names in its upper case: the letters a to z only.
#include <cstddef>
#include <string_view>

namespace zu::pc {

constexpr char UpperDosChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

constexpr bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperDosChar(a[i]) != UpperDosChar(b[i])) return false;
    return true;
}

}  // namespace zu::pc
