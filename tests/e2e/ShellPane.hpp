#pragma once
// A shell-mode run in a real terminal: the command run by sh in the run's
// own HOME, with its TMPDIR.
#include <string>

#include "e2e/ShellHome.hpp"
#include "kit/TmuxPane.hpp"

namespace zu::e2e {

inline std::string InShellHome(const ShellHome& home, const std::string& command) {
    using test::Quote;
    return "HOME=" + Quote(home.Home().string()) + " TMPDIR=" + Quote(home.Temporary().string()) + " sh -c " +
           Quote("cd " + Quote(home.Home().string()) + " && " + command);
}

}  // namespace zu::e2e
