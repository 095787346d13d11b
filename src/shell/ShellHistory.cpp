/*
 * Holds shell lines in a bounded deque and moves them to and from a text file. Load refills the
 * deque through Add, so the rules on empty lines, repeats and capacity also apply to lines read
 * from disk.
 */
#include "shell/ShellHistory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "terminal/WriteAll.hpp"

namespace zu::shell {

namespace {

bool ReadAll(int fd, std::string& bytes) {
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

void ShellHistory::Add(std::string_view line) {
    if (line.empty() || (!lines_.empty() && lines_.back() == line)) return;
    // At 1000 lines the oldest makes room first, so the deque never grows past Capacity.
    if (lines_.size() == Capacity) lines_.pop_front();
    lines_.emplace_back(line);
}

bool ShellHistory::Load(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) return false;
        lines_.clear();
        return true;
    }
    std::string bytes;
    bool read = ReadAll(fd, bytes);
    close(fd);
    if (!read) return false;
    // Cleared only once the whole file is in memory, since an earlier clear would lose the history
    // on a failed read.
    lines_.clear();
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        Add(rest.substr(0, end));
        // For "a\nb", end is 1 and two bytes go; then no newline is found, and "b" is still added.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return true;
}

bool ShellHistory::Save(const std::string& path) const {
    std::string bytes;
    for (const std::string& line : lines_) {
        bytes += line;
        bytes += '\n';
    }
    // A name of this process's own: terminals closed together end their
    // zu's at the same moment, each saving the same history.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = terminal::WriteAll(fd, bytes) && fsync(fd) == 0;
    // close stands first in the condition so that it runs even after a failed write.
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace zu::shell
