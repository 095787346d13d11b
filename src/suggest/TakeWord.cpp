#include "suggest/TakeWord.hpp"

namespace zu::suggest {

std::size_t TakeWord(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
    while (at < rest.size() && rest[at] != ' ' && rest[at] != '\t') ++at;
    return at;
}

}  // namespace zu::suggest
