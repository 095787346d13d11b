// A stand-in for a password prompt (sudo's, ssh's): echo off, one line read,
// echo back on; tells only how long the line was.
#include <cstdio>
#include <cstring>

#include <termios.h>
#include <unistd.h>

int main() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fputs("Password: ", stdout);
    std::fflush(stdout);
    char line[256] = {};
    bool read = std::fgets(line, sizeof line, stdin) != nullptr;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::printf("\nread %zu characters\n", read ? std::strcspn(line, "\n") : 0);
    return read ? 0 : 1;
}
