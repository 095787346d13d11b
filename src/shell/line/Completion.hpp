#pragma once
// Tab completion of the word before the cursor, as bash does it: the first
// word of a command from the commands the shell knows, later words from the
// file names where the shell stands. One match completes (a folder with its
// "/", anything else with a space after it), several complete as far as they
// agree, and the caller lists them at a second Tab.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/pty/KnownCommands.hpp"

namespace zu::shell {

// The word that ends at the cursor, as the shell would read it.
struct WordAtCursor {
    std::size_t start = 0;     // the byte of the line where it begins
    std::string text;          // its quotes and backslashes taken off
    bool commandWord = false;  // the first word of a command
};
WordAtCursor FindWord(std::string_view line, std::size_t cursor);

// The word written so that the shell reads it back as it is: its special
// characters (a space among them) each after a backslash; a leading "~/"
// stays as it is, for the shell to expand.
std::string QuoteWord(std::string_view word);

struct Candidate {
    std::string word;   // what the word becomes, unquoted ("src/shell/")
    std::string shown;  // how the list shows it ("shell/")
    bool folder = false;
};

std::vector<Candidate> CommandCandidates(const KnownCommands& commands, std::string_view prefix);
// The names in the word's folder (relative to cwd, or "~/" for home) that
// start as its last part does; dot files only for a part that starts with a dot.
std::vector<Candidate> FileCandidates(const std::filesystem::path& cwd, const std::filesystem::path& home,
                                      std::string_view word);

struct CompletionResult {
    bool changed = false;     // the word is replaced by replacement
    std::string replacement;  // quoted, for the bytes [word.start, cursor)
    bool several = false;     // more than one match: a second Tab lists them
};
CompletionResult Complete(const WordAtCursor& word, const std::vector<Candidate>& candidates);

// The names in columns for a terminal that wide, down and then across, each
// column as wide as the widest name and two spaces; one row a string.
std::vector<std::string> ListInColumns(const std::vector<std::string>& names, int columns);

// The cells a text takes on the terminal.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace zu::shell
