#pragma once
// The ten function-key macros of the shell mode, which the line editor
// recalls and the dictionary stores.
#include <array>
#include <string>
#include <string_view>

namespace zu::shell {

struct MacroTexts {
    static constexpr int Count = 10;
    std::array<std::string, Count> texts;  // text n is texts[n - 1]

    std::string_view Macro(int n) const;  // n 1..10; empty otherwise
    void Set(int n, std::string_view text);
};

}  // namespace zu::shell
