#pragma once
// vi's command grammar: [count] (operator [count] (motion | the operator
// again) | motion | command), with a character after f F t T and r.
#include <cstddef>
#include <string_view>

namespace zu::keys {

// No count goes beyond the longest line a shell takes, so that a key held
// down on a digit cannot make a command run for ever or fill the memory.
inline constexpr std::size_t MostViCount = 4095;

struct ViCommand {
    std::size_t count = 0;  // 0: none typed
    char32_t op = 0;        // 'd', 'c', 'y', or 0
    std::size_t motionCount = 0;
    char32_t key = 0;        // the motion or command; the operator again for dd cc yy
    char32_t character = 0;  // after f F t T r

    std::size_t Count() const {
        std::size_t product = (count ? count : 1) * (motionCount ? motionCount : 1);
        return product < MostViCount ? product : MostViCount;
    }
};

enum class ViParse : unsigned char { Incomplete, Invalid, Complete };

ViParse ParseViCommand(std::u32string_view keys, ViCommand& command);

// Commands that change the line, which . repeats.
bool IsViChange(const ViCommand& command);
bool IsViCommandKey(char32_t key);  // a command of its own, not a motion or operator

}  // namespace zu::keys
