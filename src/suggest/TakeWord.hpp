#pragma once
// Taking a suggestion one word at a time (Alt-F, Ctrl-Right): the blanks
// before the next word and the word, up to the blank after it.
#include <cstddef>
#include <string_view>

namespace zu::suggest {

// How many bytes of rest (the suggestion after the cursor) one word is:
// all of it when no blank follows its next word.
std::size_t TakeWord(std::string_view rest);

}  // namespace zu::suggest
