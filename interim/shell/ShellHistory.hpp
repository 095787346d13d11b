/*
 * Keeps added lines in memory, oldest first, storing duplicates and empty lines like the others.
 */
#pragma once
#include <string>
#include <vector>
namespace zu::shell {
class ShellHistory {
public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return lines_; }
private:
    std::vector<std::string> lines_;
};
}  // namespace zu::shell
