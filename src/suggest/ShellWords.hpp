#pragma once
// The words of a command line as the shell would split its first simple
// command: blanks separate them, quotes and backslashes are taken away, and
// the first operator (; | & ( ) < > or a newline) outside quotes ends it.
#include <string>
#include <string_view>
#include <vector>

namespace zu::suggest {

struct ShellWord {
    std::string text;
    // False when the shell would expand something in it ($, `, *, ?, [):
    // its text is then not what the shell would see. A leading ~ is left
    // for the caller, who knows the home folder.
    bool plain = true;
};

std::vector<ShellWord> FirstCommandWords(std::string_view line);

// The words of a line split at blanks, as typed (no quotes taken away).
std::vector<std::string_view> BlankWords(std::string_view line);

}  // namespace zu::suggest
