#pragma once
// Where vi's motions go on a line, by vi's word rules: a word is a run of
// letters, digits and underscores, or a run of other non-blank characters;
// a WORD is any run of non-blanks. Positions count from 0.
#include <cstddef>
#include <optional>
#include <string_view>

namespace zu::keys {

struct ViTarget {
    std::size_t at;
    bool inclusive;  // an operator takes the character at `at` too (e E f t % $)
};

// The last f F t T, for ; and ,.
struct ViFind {
    char32_t kind = 0;  // 'f', 'F', 't' or 'T'; 0 before the first
    char32_t character = 0;
};

bool IsViMotion(char32_t key);
bool ViMotionTakesCharacter(char32_t key);  // f F t T

// None when the motion cannot be made (no such character, no matching bracket).
std::optional<ViTarget> ViMotionTarget(std::u32string_view text, std::size_t cursor, char32_t motion,
                                       char32_t character, std::size_t count, const ViFind& lastFind);

std::size_t ViFirstNonBlank(std::u32string_view text);

// Where cw and cW change to from a non-blank: the end of the word under the
// cursor (even when the cursor is on its last character), then count - 1 words on.
std::size_t ViChangeWordEnd(std::u32string_view text, std::size_t cursor, std::size_t count, bool bigWords);

}  // namespace zu::keys
