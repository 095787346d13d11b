/*
 * Checks that a writer on a non-blocking pty master queues what the kernel does not accept, and
 * that Flush delivers it later, complete and in order.
 */
#include "shell/pty/MasterWriter.hpp"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

// More than the kernel takes while nobody reads: the rest waits in order and
// goes once the reader has made room.
TEST(MasterWriterTest, WhatTheKernelRefusesWaitsInOrder) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
    // The data holds no newline, so in canonical mode the slave would never have a full line to
    // read.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    // One thread plays both ends, so a call that blocks would hang the test.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);

    std::string sent;
    for (int i = 0; sent.size() < 200000; ++i) sent += std::to_string(i) + ",";
    MasterWriter writer(master);
    writer.Write(std::string_view(sent).substr(0, 100000));
    EXPECT_TRUE(writer.Waiting());
    // The first part is still waiting, so this one must queue behind it.
    writer.Write(std::string_view(sent).substr(100000));

    std::string received;
    char buffer[4096];
    // The limit on rounds ends the test if bytes get stuck.
    for (int round = 0; round < 100000 && received.size() < sent.size(); ++round) {
        ssize_t n = read(slave, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
        writer.Flush();
    }
    EXPECT_FALSE(writer.Waiting());
    EXPECT_EQ(received, sent);
    close(master);
    close(slave);
}

}  // namespace
}  // namespace zu::shell
