/*
 * Checks what is learned about a terminal from its master side: how the program on the slave wants
 * its input, which bytes the line discipline acts on, and which control characters are set. The
 * first tests work on termios values filled in by hand. The others use a real pty pair, where
 * modes set through the slave are read back through the master, and child processes show whether a
 * program is waiting for input.
 */
#include "shell/pty/SlaveMode.hpp"

#include <csignal>
#include <thread>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

TEST(ModeOfTest, CanonicalAndEchoDecide) {
    struct Case {
        tcflag_t lflag;
        SlaveMode mode;
    } cases[] = {
        {ICANON | ECHO | ISIG, SlaveMode::Edit},
        {ICANON | ISIG, SlaveMode::Secret},
        {ECHO | ISIG, SlaveMode::PassThrough},
        {0, SlaveMode::PassThrough},
    };
    for (const Case& c : cases) {
        termios modes{};
        modes.c_lflag = c.lflag;
        EXPECT_EQ(ModeOf(modes), c.mode) << c.lflag;
    }
}

// What the line discipline acts on depends on the modes that switch each
// group of characters on, and on the characters the slave has set.
TEST(ActsOnTest, TheSlavesSpecialCharactersUnderTheirModes) {
    termios on{};
    on.c_iflag = ICRNL | IXON;
    on.c_lflag = ICANON | ISIG | IEXTEN;
    on.c_cc[VINTR] = 3;
    on.c_cc[VERASE] = 0x7F;
    on.c_cc[VEOF] = 4;
    on.c_cc[VLNEXT] = 0x16;
    on.c_cc[VSTOP] = 0x13;
    on.c_cc[VEOL] = '\t';  // set by someone: a tab then ends a line
    termios off = on;
    // Only ICANON is left, so carriage return, interrupt, literal-next and stop lose their effect,
    // while newline, erase, end of file and the extra line end keep theirs.
    off.c_iflag = 0;
    off.c_lflag = ICANON;
    struct Case {
        char byte;
        // The last row expects no effect from a NUL byte although the unset characters above are
        // 0: on Linux a 0 there means that the character is switched off.
        bool withAll, withCanonicalOnly;
    } cases[] = {
        {'\n', true, true},  {'\r', true, false}, {3, true, false},   {0x7F, true, true}, {4, true, true},
        {0x16, true, false}, {0x13, true, false}, {'\t', true, true}, {1, false, false},  {'\0', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActsOn(on, c.byte), c.withAll) << int(c.byte);
        EXPECT_EQ(ActsOn(off, c.byte), c.withCanonicalOnly) << int(c.byte);
    }
}

// Gives each test a new pty pair and keeps both ends open until it is over.
class PtyPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
    void TearDown() override {
        close(master_);
        close(slave_);
    }
    int master_ = -1;
    int slave_ = -1;
};

// What the program sets on the slave is what the master shows.
TEST_F(PtyPair, TheMasterShowsTheSlavesModes) {
    termios modes{};
    ASSERT_EQ(tcgetattr(slave_, &modes), 0);
    modes.c_lflag |= ICANON | ECHO;
    tcsetattr(slave_, TCSANOW, &modes);
    EXPECT_EQ(ReadSlaveState(master_).mode, SlaveMode::Edit);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSANOW makes the change count at once, so the read through the master on the next line
    // already sees it.
    tcsetattr(slave_, TCSANOW, &modes);
    EXPECT_EQ(ReadSlaveState(master_).mode, SlaveMode::Secret);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    tcsetattr(slave_, TCSANOW, &modes);
    EXPECT_EQ(ReadSlaveState(master_).mode, SlaveMode::PassThrough);
}

TEST_F(PtyPair, TheSlavesOwnControlCharactersAreSent) {
    termios modes{};
    ASSERT_EQ(tcgetattr(slave_, &modes), 0);
    modes.c_lflag |= IEXTEN;
    modes.c_cc[VINTR] = 7;
    modes.c_cc[VEOF] = 1;
    // A character that is switched off is reported as '\0'.
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(slave_, TCSANOW, &modes);
    SlaveKeys keys = KeysOf(ReadSlaveState(master_).modes);
    EXPECT_EQ(keys.interrupt, 7);
    EXPECT_EQ(keys.endOfFile, 1);
    EXPECT_EQ(keys.suspend, '\0');
    // This one was not set by the test, so the pty's own default is what is expected.
    EXPECT_EQ(keys.literalNext, static_cast<char>(modes.c_cc[VLNEXT]));
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // no literal-next without it
    tcsetattr(slave_, TCSANOW, &modes);
    EXPECT_EQ(KeysOf(ReadSlaveState(master_).modes).literalNext, '\0');
}

// A child blocked in read() on the slave, and one asleep.
TEST_F(PtyPair, AReaderOfTheTerminalIsToldFromASleeper) {
    pid_t reader = fork();
    if (reader == 0) {
        dup2(slave_, 0);
        char byte;
        // Nobody writes to the master, so the child stays blocked here until it is killed.
        ssize_t ignored = read(0, &byte, 1);
        (void)ignored;
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // test process.
        _exit(0);
    }
    pid_t sleeper = fork();
    if (sleeper == 0) {
        sleep(30);
        _exit(0);
    }
    bool readerSeen = false;
    // fork does not tell when the child has reached its read, so it is asked up to 200 times, 5 ms
    // apart: about a second in all.
    for (int i = 0; i < 200 && !readerSeen; ++i) {
        readerSeen = ReadsTerminal(reader);
        if (!readerSeen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(readerSeen);
    EXPECT_TRUE(WaitsForInput(reader));
    EXPECT_FALSE(ReadsTerminal(sleeper));
    EXPECT_FALSE(WaitsForInput(sleeper));
    // No process has the id -1, and the answer is a plain false.
    EXPECT_FALSE(ReadsTerminal(-1));
    kill(reader, SIGKILL);
    kill(sleeper, SIGKILL);
    // Both children are reaped, so no zombies stay behind while the other tests run.
    waitpid(reader, nullptr, 0);
    waitpid(sleeper, nullptr, 0);
}

}  // namespace
}  // namespace zu::shell
