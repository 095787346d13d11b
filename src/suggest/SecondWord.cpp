/*
 * Compares a failed line with the one run after it, and applies the pair learnt to later lines.
 * Both functions split with BlankWords, so quotes stay in the words, and both build their "command
 * second" text with Joined, which makes the number of blanks between the two words irrelevant.
 * Nothing is stored here; the caller keeps the pair.
 */
#include "suggest/SecondWord.hpp"

#include <vector>

#include "suggest/ShellWords.hpp"

namespace zu::suggest {

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Looks at the word as typed, so "-f", "src/a" and a word that opens with a quote are all turned
// down.
bool CanBeSubcommand(std::string_view word) {
    if (word.empty() || !IsLetter(word.front())) return false;
    for (char c : word)
        if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
    return true;
}

bool TakesAFolder(std::string_view command) { return command == "cd" || command == "pushd" || command == "popd"; }

std::string Joined(std::string_view command, std::string_view second) {
    std::string pair(command);
    pair += ' ';
    pair += second;
    return pair;
}
}  // namespace

std::optional<SecondWordPair> LearnSecondWord(std::string_view failed, int status, std::string_view next,
                                              WordDistance distance, std::size_t farthest) {
    if (status == 0) return std::nullopt;
    const std::vector<std::string_view> wrong = BlankWords(failed), right = BlankWords(next);
    if (wrong.size() < 2 || wrong.size() != right.size() || wrong[0] != right[0] || TakesAFolder(wrong[0]))
        return std::nullopt;
    // Words 0 and 1 are dealt with apart; one difference further on means it is another command
    // rather than a correction.
    for (std::size_t i = 2; i < wrong.size(); ++i)
        if (wrong[i] != right[i]) return std::nullopt;
    if (!CanBeSubcommand(wrong[1]) || !CanBeSubcommand(right[1])) return std::nullopt;
    const std::size_t edits = distance(wrong[1], right[1]);
    if (edits == 0 || edits > farthest) return std::nullopt;
    return SecondWordPair{Joined(wrong[0], wrong[1]), Joined(right[0], right[1])};
}

std::optional<std::string> CorrectSecondWord(std::string_view line, const SecondWordPair& pair) {
    const std::vector<std::string_view> words = BlankWords(line);
    if (words.size() < 2 || Joined(words[0], words[1]) != pair.wrong) return std::nullopt;
    // The words are views into line, so their addresses give offsets in it. In "  git   stauts -s"
    // the pair spans 2 to 14, and the result is "  git status -s": what surrounds the pair is
    // kept, the blanks inside it become one.
    const std::size_t start = static_cast<std::size_t>(words[0].data() - line.data());
    const std::size_t end = static_cast<std::size_t>(words[1].data() + words[1].size() - line.data());
    std::string corrected(line.substr(0, start));
    corrected += pair.right;
    corrected += line.substr(end);
    return corrected;
}

}  // namespace zu::suggest
