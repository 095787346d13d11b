// A program started on a pty of its own: what its terminal is like before it runs.
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/pty/Pty.hpp"

namespace zu::shell {
namespace {

// Everything the program writes, until it ends.
std::string OutputOf(const SpawnedProgram& program) {
    close(program.slave);
    std::string out;
    char buffer[4096];
    pollfd fd{program.master, POLLIN, 0};
    while (poll(&fd, 1, 5000) > 0) {
        ssize_t n = read(program.master, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(program.master);
    waitpid(program.pid, nullptr, 0);
    return out;
}

// The user's modes reach the slave (UTF-8 input always on), with the size,
// and the slave is the program's controlling terminal.
TEST(SpawnOnPtyTest, TheSlaveIsSetUpBeforeTheProgramRuns) {
    termios user{};
    cfmakeraw(&user);
    user.c_lflag |= ICANON | ECHO | ISIG;
    user.c_iflag &= ~static_cast<tcflag_t>(IUTF8);
    user.c_cc[VINTR] = 7;  // ^G
    std::string error;
    auto program = SpawnOnPty({{"sh", "-c", "stty -a; : </dev/tty && echo controlling"}, {}, user, {7, 33}}, error);
    ASSERT_TRUE(program) << error;
    std::string out = OutputOf(*program);
    EXPECT_NE(out.find("rows 7; columns 33"), std::string::npos) << out;
    EXPECT_NE(out.find("intr = ^G"), std::string::npos) << out;
    EXPECT_NE(out.find(" iutf8"), std::string::npos) << out;
    EXPECT_EQ(out.find("-iutf8"), std::string::npos) << out;
    EXPECT_NE(out.find("controlling"), std::string::npos) << out;
}

}  // namespace
}  // namespace zu::shell
