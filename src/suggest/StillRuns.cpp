/*
 * Judges a history line by its first simple command, asking the caller's SystemFacts about the
 * command word and then about its folder or file arguments. Doubt counts in the line's favour:
 * what cannot be checked passes. The three functions are called without a test for being set, so a
 * caller must supply them all.
 */
#include "suggest/StillRuns.hpp"

#include <string>
#include <vector>

#include "suggest/ShellWords.hpp"

namespace zu::suggest {

namespace {
// Needs a name before the '=': A1=2 is an assignment, while =2 and 1A=2 are not.
bool IsAssignment(const std::string& word) {
    const std::size_t equals = word.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    for (std::size_t i = 0; i < equals; ++i) {
        const char c = word[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

bool FolderStillThere(const std::vector<ShellWord>& words, std::size_t command, const SystemFacts& facts) {
    for (std::size_t i = command + 1; i < words.size(); ++i) {
        const ShellWord& word = words[i];
        // After "--" the next word is the folder even if it starts with '-'; with no next word it
        // is the home folder.
        if (word.text == "--") return i + 1 == words.size() || !words[i + 1].plain || facts.isFolder(words[i + 1].text);
        if (word.text.starts_with('-') && word.text != "-") continue;  // -P, -L; "cd -" is the folder before
        return !word.plain || word.text == "-" || facts.isFolder(word.text);
    }
    return true;  // the home folder
}

// The part of a path up to its second '/' when it is absolute, its first otherwise.
std::string_view FirstPart(std::string_view path) {
    // "/usr/lib/x" gives "/usr" and "src/gone.c" gives "src"; a path without such a '/' comes back
    // whole.
    return path.substr(0, path.find('/', path.starts_with('/') ? 1 : 0));
}

bool FilesStillThere(const std::vector<ShellWord>& words, std::size_t command, const SystemFacts& facts) {
    for (std::size_t i = command + 1; i < words.size(); ++i) {
        const ShellWord& word = words[i];
        if (!word.plain || word.text.starts_with('-') || word.text.find('/') == std::string::npos ||
            word.text.find("://") != std::string::npos)
            continue;
        const std::string_view first = FirstPart(word.text);
        // Fails only when the first part is there and the whole is not: with src present, a
        // missing src/gone.c refuses the line, but origin/main passes when there is no origin.
        if (!first.empty() && first != word.text && facts.exists(first) && !facts.exists(word.text)) return false;
    }
    return true;
}
}  // namespace

bool StillRuns(std::string_view line, const SystemFacts& facts) {
    const std::vector<ShellWord> words = FirstCommandWords(line);
    std::size_t command = 0;
    while (command < words.size() && words[command].plain && IsAssignment(words[command].text)) ++command;
    // Only assignments, an empty line or a command word the shell would expand: nothing to check.
    // A=$HOME stops the loop above as well, so its line passes whatever follows.
    if (command == words.size() || !words[command].plain) return true;
    const std::string& name = words[command].text;
    const bool known = name.find('/') != std::string::npos ? facts.exists(name) : facts.knowsCommand(name);
    if (!known) return false;
    if (name == "cd" || name == "pushd") return FolderStillThere(words, command, facts);
    return FilesStillThere(words, command, facts);
}

}  // namespace zu::suggest
