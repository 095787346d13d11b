#pragma once
// A shell-mode run's surroundings of its own: a fresh HOME (so no rc file of
// the machine's user runs), a private TMPDIR, and no ENV, ZDOTDIR or
// XDG_DATA_HOME from outside. The test process's environment is put back
// afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/TestMachine.hpp"

namespace zu::e2e {

class ShellHome {
public:
    ShellHome();
    ~ShellHome();
    ShellHome(const ShellHome&) = delete;
    ShellHome& operator=(const ShellHome&) = delete;

    const std::filesystem::path& Home() const { return home_.path; }
    const std::filesystem::path& Temporary() const { return temporary_.path; }
    // Every file under HOME and TMPDIR, for looking for what must not be there.
    std::vector<std::filesystem::path> Files() const;
    // Whether any of them holds the text.
    bool AnyFileHolds(const std::string& text) const;

private:
    test::TempFolder home_;
    test::TempFolder temporary_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Whether the program can be found in PATH.
bool Installed(const std::string& program);

// The test program that reads a secret with echo off, built beside the tests.
std::filesystem::path SecretReader();

}  // namespace zu::e2e
