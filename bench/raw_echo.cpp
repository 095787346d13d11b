// The least a program can do per key on a terminal: wait in poll, read what
// came, echo it with one write. terminal_latency runs it beside zu and bash,
// so that their figures can be told from what the kernel's terminal costs.
//
//   raw_echo   (prompt "echo> "; Ctrl-U clears the line; "exit" Enter ends)
#include <cstring>
#include <string>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr char Prompt[] = "echo> ";
constexpr char ClearLine = 0x15;  // Ctrl-U
constexpr char Enter = '\r';

void Write(const char* bytes, std::size_t length) {
    if (write(STDOUT_FILENO, bytes, length) < 0) _exit(1);
}
void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
}  // namespace

int main() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    Write(Prompt);
    std::string line;
    for (;;) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, -1) < 0) continue;
        char buffer[64];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == Enter) {
                if (line == "exit") {
                    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
                    return 0;
                }
                line.clear();
                Write(std::string("\r\n") + Prompt);
            } else if (c == ClearLine) {
                line.clear();
                Write(std::string("\r\x1b[K") + Prompt);
            } else {
                line += c;
                Write(&c, 1);
            }
        }
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    return 0;
}
