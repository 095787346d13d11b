#pragma once
// The commands the shell knows: the executables along its PATH and the
// builtins, aliases and functions its start-up file lists. Kept sorted and
// without repeats, for exact look-ups and for completing a prefix.
#include <string>
#include <string_view>
#include <vector>

namespace zu::shell {

class KnownCommands {
public:
    // The whole list anew (what the start-up file reported).
    void Replace(std::vector<std::string> names);
    // Adds every executable file in the absolute folders of a PATH value;
    // empty and relative entries are skipped (they depend on where the
    // shell stands).
    void AddPathCommands(std::string_view path);
    // Both at once, sorted once.
    void Replace(std::vector<std::string> names, std::string_view path);
    bool Knows(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }  // sorted, unique

private:
    void AddExecutablesAlong(std::string_view path);
    void Tidy();

    std::vector<std::string> names_;
};

}  // namespace zu::shell
