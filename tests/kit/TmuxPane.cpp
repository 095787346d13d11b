#include "kit/TmuxPane.hpp"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <thread>

namespace zu::test {

std::string Quote(std::string_view text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TmuxPane::TmuxPane(const std::string& command, const std::string& pipeTo)
    : socket_("zu-test-" + std::to_string(getpid())) {
    // A placeholder first, so that the pipe is in place before the command writes.
    Run("new-session -d -s zu -x 80 -y 25 'sleep 60' \\; set-option -g status off \\; "
        "set-option -g remain-on-exit on \\; resize-window -t zu -x 80 -y 25");
    if (!pipeTo.empty()) Run("pipe-pane -O -t zu " + Quote("cat >> " + Quote(pipeTo)));
    Run("respawn-pane -k -t zu " + Quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color " + command));
}

TmuxPane::~TmuxPane() { Run("kill-server"); }

std::string TmuxPane::Run(const std::string& arguments) const {
    return Capture("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

namespace {
std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}
}  // namespace

std::string TmuxPane::PaneText() const { return Joined(Pane()); }

std::string TmuxPane::Show(const std::string& format) const {
    std::string s = Run("display-message -p -t zu " + Quote(format));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

bool TmuxPane::Await(std::string_view text, std::chrono::milliseconds limit) const {
    return AwaitRows(
        [text](const std::vector<std::string>& rows) { return Joined(rows).find(text) != std::string::npos; }, limit);
}

bool TmuxPane::AwaitRows(const std::function<bool(const std::vector<std::string>&)>& wanted,
                         std::chrono::milliseconds limit) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (wanted(Pane())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace zu::test
