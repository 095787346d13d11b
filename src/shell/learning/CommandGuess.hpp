#pragma once
// The first guess for a command word the shell did not find: the nearest
// name it knows, by edit distance with a swap of two neighbours counting as
// one edit (gti -> git). Bytes are compared as they are, so case counts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::shell {

inline constexpr std::size_t FarthestGuess = 2;

// Insertions, deletions, substitutions and swaps of neighbours, each one
// edit (the optimal string alignment distance).
std::size_t EditDistance(std::string_view a, std::string_view b);

// The one known name nearest to word, at most FarthestGuess edits away and
// none when there is none, two are equally near, or the word is known itself.
std::optional<std::string> GuessCommand(std::string_view word, const std::vector<std::string>& known);

}  // namespace zu::shell
