#pragma once
// Whether a line from the history could still run as it stands: a check
// for a suggestion, over what the caller knows of the system.
#include <functional>
#include <string_view>

namespace zu::suggest {

struct SystemFacts {
    // A builtin, alias, function or program on PATH.
    std::function<bool(std::string_view name)> knowsCommand;
    // Paths come as the line writes them: relative ones are relative to the
    // shell's current folder, and a leading ~ is for the caller to expand.
    std::function<bool(std::string_view path)> isFolder;
    std::function<bool(std::string_view path)> exists;
};

// Checked in the line's first simple command: the command word (after any
// NAME=value) is known, or exists when it is a path; the folder of cd and
// pushd is a folder; an argument with a '/' whose first part exists
// exists whole (so src/gone.c counts as a file, origin/main does not).
// What the shell would expand first ($HOME/x, *.c) is not checked.
bool StillRuns(std::string_view line, const SystemFacts& facts);

}  // namespace zu::suggest
