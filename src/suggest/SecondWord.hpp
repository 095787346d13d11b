#pragma once
// Learning a mistyped second word from what the user does: a line that ran
// and failed, then the same line with only its second word changed by a
// few edits (git stauts -> git status), teaches "git stauts" -> "git status".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zu::suggest {

// Both sides hold the command word, a space and the second word.
struct SecondWordPair {
    std::string wrong;
    std::string right;
    bool operator==(const SecondWordPair&) const = default;
};

// The distance between two words and the most it may be: the shell's first
// guess gives both, so that a second word is held to what a command word is.
using WordDistance = std::size_t (*)(std::string_view, std::string_view);

// The pair when failed ran with a non-zero status and next differs from it
// in the second word alone, by 1 to farthest edits. Only a word that can be
// a subcommand counts (a letter first, then letters, digits, - or _): an
// option, a number or a path changed is something else than a typing error
// (rm -f -> rm -r must never be learnt). Nor do cd, pushd and popd, whose
// second word is a folder.
std::optional<SecondWordPair> LearnSecondWord(std::string_view failed, int status, std::string_view next,
                                              WordDistance distance, std::size_t farthest);

// line with its command and second word replaced by pair.right when they
// are pair.wrong; none when they are not.
std::optional<std::string> CorrectSecondWord(std::string_view line, const SecondWordPair& pair);

}  // namespace zu::suggest
