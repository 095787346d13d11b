// The key reader on a pipe in place of a terminal: the Esc delay under
// signals, and the end of the input.
#include <csignal>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include "terminal/KeyReader.hpp"

namespace zu::test {
namespace {

using machine::Key;
using terminal::KeyDecoder;
using terminal::KeyReader;

KeyDecoder XtermKeys() {
    KeyDecoder d;
    for (const terminal::ModifiedKey& k : terminal::ModifiedKeys) d.Add(k.xtermSequence, k.key);
    return d;
}

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close(fds[0]);
        CloseWriteEnd();
    }
    void Write(const std::string& bytes) const {
        EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseWriteEnd() {
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

void Nothing(int) {}

TEST(KeyReader, ASignalDuringTheEscDelayDoesNotCutTheSequence) {
    struct sigaction quiet {};
    quiet.sa_handler = Nothing;  // no SA_RESTART: the wait is interrupted
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &quiet, &previous), 0);
    Pipe input;
    KeyReader reader(input.fds[0], XtermKeys());
    input.Write("\x1b[1;5");
    pthread_t reading = pthread_self();
    std::thread other([&] {
        usleep(5000);
        pthread_kill(reading, SIGUSR1);
        usleep(5000);
        input.Write("D");
    });
    machine::KeyQueue keys;
    terminal::DrainResult got = reader.Drain(keys, true);
    other.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(got.keys, 1u);
    ASSERT_EQ(keys.Size(), 1u);
    EXPECT_EQ(keys.Pop(), (Key{0, 115}));
}

TEST(KeyReader, TheEndOfInputIsToldOnceEveryKeyIsTaken) {
    Pipe input;
    KeyReader reader(input.fds[0], XtermKeys());
    input.Write("ab");
    input.CloseWriteEnd();
    machine::KeyQueue keys;
    terminal::DrainResult first = reader.Drain(keys, true);
    EXPECT_EQ(first.keys, 2u);
    terminal::DrainResult second = reader.Drain(keys, true);
    EXPECT_EQ(second.keys, 0u);
    EXPECT_TRUE(second.ended);
}

}  // namespace
}  // namespace zu::test
