/*
 * Parses a vi command from all the keys typed so far, starting afresh on each call, so the caller
 * keeps the keys and calls again while the answer is Incomplete.
 */
#include "keys/ViCommand.hpp"

#include <algorithm>

#include "keys/ViMotions.hpp"

namespace zu::keys {

namespace {

bool Contains(std::u32string_view set, char32_t key) { return set.find(key) != std::u32string_view::npos; }

// A 0 cannot begin a count, since it is a motion of its own. The cap is applied at each digit, so
// the product cannot overflow: 99999 goes 9, 99, 999, 4095, 4095.
std::size_t ReadCount(std::u32string_view keys, std::size_t& at) {
    std::size_t count = 0;
    if (at >= keys.size() || keys[at] < '1' || keys[at] > '9') return 0;
    while (at < keys.size() && keys[at] >= '0' && keys[at] <= '9')
        count = std::min(count * 10 + (keys[at++] - '0'), MostViCount);
    return count;
}

// The key at `at` and, where it takes one, the character after it.
ViParse ReadKey(std::u32string_view keys, std::size_t at, ViCommand& command) {
    if (at >= keys.size()) return ViParse::Incomplete;
    command.key = keys[at];
    bool takesCharacter = ViMotionTakesCharacter(command.key) || (command.op == 0 && command.key == 'r');
    // A key that takes no character must be the last one given.
    if (!takesCharacter) return at + 1 == keys.size() ? ViParse::Complete : ViParse::Invalid;
    if (at + 1 >= keys.size()) return ViParse::Incomplete;
    command.character = keys[at + 1];
    return ViParse::Complete;
}

}  // namespace

bool IsViCommandKey(char32_t key) { return Contains(U"xXrRsS~pPuU.iaIADCYjk+-/?nNv", key); }

ViParse ParseViCommand(std::u32string_view keys, ViCommand& command) {
    command = ViCommand{};
    std::size_t at = 0;
    command.count = ReadCount(keys, at);
    if (at >= keys.size()) return ViParse::Incomplete;
    char32_t first = keys[at];
    if (Contains(U"dcy", first)) {
        command.op = first;
        ++at;
        command.motionCount = ReadCount(keys, at);
        // After an operator only its own key again or a motion will do: dd and d2w parse, dx is
        // Invalid.
        if (at < keys.size() && keys[at] != first && !IsViMotion(keys[at])) return ViParse::Invalid;
        return ReadKey(keys, at, command);
    }
    if (!IsViMotion(first) && !IsViCommandKey(first)) return ViParse::Invalid;
    return ReadKey(keys, at, command);
}

bool IsViChange(const ViCommand& command) {
    if (command.op) return command.op != 'y';
    return Contains(U"xXrRsS~pPiaIADC", command.key);
}

}  // namespace zu::keys
