// The terminal face on a pty: flushing at waits and while output streams,
// sleeping while nothing is typed, the end of input, resizes, and the
// terminal given back when a signal ends zu.
#include <chrono>
#include <clocale>
#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "machine/Memory.hpp"
#include "machine/Video.hpp"
#include "terminal/PtyTerminal.hpp"
#include "terminal/TerminalFace.hpp"

namespace zu::test {
namespace {

using namespace std::chrono_literals;
using terminal::SignalGuard;
using terminal::TerminalFace;

// Counts the CPU time of the calling thread alone, which stands still while that thread is
// blocked. The difference taken around a wait therefore tells sleeping from spinning, and the
// typist thread adds nothing to it. For example, 1 s and 500000 ns give 1000.5.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Goes through the video BIOS call for the cursor shape: function 01h in AH, first scan line in
// CH, last in CL. Bit 5 of CH hides the cursor, so the tests pass 0x20 as the start and then look
// for the terminal's hide sequence.
void SetShape(machine::Video& video, std::uint8_t start, std::uint8_t end) {
    Registers r;
    r.set_ah(0x01);
    r.set_ch(start);
    r.set_cl(end);
    video.Handle(r);
}

// The order of the members matters: video is built from memory, so memory must be declared first.
// The constructor body runs after both and can set mode 3, the 80x25 colour text mode.
struct ScreenSetup {
    ScreenSetup() { video.SetMode(3); }
    machine::Memory memory;
    machine::Video video{memory};
};

class TerminalFaceTest : public ::testing::Test {
protected:
    // The locale belongs to the whole process, so TearDown puts "C" back for the tests that
    // follow. If the locale is missing, the fatal assertion keeps the test body from running.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // The guard comes first, as in zu.
    SignalGuard signals;
    ScreenSetup screen;
    PtyTerminal pty{"xterm-256color"};
    // Built from the screen, the pty's session and the guard, so it must stay declared below them.
    // Destruction runs backwards, and the face goes before what it was built from.
    TerminalFace face{{screen.memory, screen.video}, pty.Session(), signals};
    machine::KeyQueue keys;
};

TEST_F(TerminalFaceTest, WaitForKeyShowsTheScreenThenSleepsUntilAKeyComes) {
    screen.video.SetCell(0, 0, {'W', 0x07});
    std::thread typist([this] {
        std::this_thread::sleep_for(150ms);
        // Looks at the output before typing, so the W can only come from a drawing made ahead of
        // the sleep, not from one the key set off.
        EXPECT_NE(pty.TakeOutput().find('W'), std::string::npos) << "drawn before the key came";
        pty.Type("\x1b[1;5D");
    });
    auto start = std::chrono::steady_clock::now();
    double cpuBefore = ThreadCpuMs();
    ASSERT_TRUE(face.WaitForKey(keys));
    double cpu = ThreadCpuMs() - cpuBefore;
    typist.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_LT(cpu, 20.0) << "waiting must not spin";
    // The typed bytes are xterm's sequence for Ctrl+Left. The BIOS key for it has no character,
    // hence 0, and scan code 115 (0x73).
    EXPECT_EQ(keys.Pop(), (machine::Key{0, 115}));
}

TEST_F(TerminalFaceTest, PollKeyLooksFirstAndSleepsWhenAskedAgain) {
    auto start = std::chrono::steady_clock::now();
    // With 0 as the second argument the call must come back at once, even with no key there; the
    // 100 ms limit is well below the typist's delay further down.
    ASSERT_TRUE(face.PollKey(keys, 0));
    EXPECT_TRUE(keys.Empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    std::thread typist([this] {
        std::this_thread::sleep_for(150ms);
        pty.Type("q");
    });
    double cpuBefore = ThreadCpuMs();
    // This one call has to sleep past the 150 ms until the q arrives, because Pop follows without
    // another try. 16 is the scan code of the Q key.
    ASSERT_TRUE(face.PollKey(keys, 1));
    double cpu = ThreadCpuMs() - cpuBefore;
    typist.join();
    EXPECT_LT(cpu, 20.0);
    EXPECT_EQ(keys.Pop(), (machine::Key{'q', 16}));
}

// The programs are asked to end, so that zu keeps what it learnt.
TEST_F(TerminalFaceTest, AHungUpTerminalEndsTheRun) {
    pty.HangUp();
    try {
        face.WaitForKey(keys);
        ADD_FAILURE() << "the run goes on";
    } catch (const EndRequested& end) {
        // Signal 0 marks an end that no signal asked for. The request comes as an exception once;
        // the next wait reports the end by returning false.
        EXPECT_EQ(end.signal, 0);
    }
    EXPECT_FALSE(face.WaitForKey(keys)) << "asked once, the run then ends";
}

TEST(OwnedTerminalOpen, RefusesTerminalsItCannotDrawOn) {
    int master = -1;
    int slave = -1;
    // winsize takes rows before columns: 25 rows of 80, with the pixel sizes left at 0.
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    FILE* output = fdopen(slave, "w");
    // The input stream gets a descriptor of its own, because each fclose closes the descriptor
    // under its stream; sharing one would close it twice.
    FILE* input = fdopen(dup(slave), "r");
    for (const char* term : {"dumb", "no-such-terminal"})
        EXPECT_EQ(terminal::OwnedTerminal::Open(term, output, input), nullptr) << term;
    // The modes are read through the slave after both refusals and before the streams are closed.
    // A fresh pty starts in line mode, so a cleared ICANON would mean that a refused Open had
    // changed it.
    termios modes{};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "the terminal is left as it was";
    std::fclose(input);
    std::fclose(output);
    close(master);
}

// As with zu < /dev/null: the input is readable for ever and holds nothing.
TEST(TerminalFaceInput, InputAtItsEndEndsTheRun) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    int master = -1;
    int slave = -1;
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    FILE* output = fdopen(slave, "w");
    FILE* input = std::fopen("/dev/null", "r");
    {
        // The inner block ends the face, the session and the guard before the streams they work on
        // are closed.
        SignalGuard signals;
        auto session = terminal::OwnedTerminal::Open("xterm-256color", output, input);
        ASSERT_TRUE(session);
        ScreenSetup screen;
        TerminalFace face({screen.memory, screen.video}, *session, signals);
        machine::KeyQueue keys;
        EXPECT_FALSE(face.WaitForKey(keys));
    }
    std::fclose(input);
    std::fclose(output);
    close(master);
    std::setlocale(LC_ALL, "C");
}

TEST_F(TerminalFaceTest, LongOutputIsShownWhileItStreams) {
    // Drops what start-up wrote, so the check at the end sees only output from the loop.
    pty.TakeOutput();
    auto start = std::chrono::steady_clock::now();
    std::uint8_t column = 0;
    while (std::chrono::steady_clock::now() - start < 100ms) {
        // The loop never polls or waits for a key, so ScreenWritten is the only call that can
        // bring the output out. The column stays within 0 to 79; when the counter wraps from 255
        // to 0, it jumps from 15 to 0.
        screen.video.SetCell(3, static_cast<std::uint8_t>(column++ % 80), {'s', 0x07});
        face.ScreenWritten();
        std::this_thread::sleep_for(200us);
    }
    EXPECT_NE(pty.TakeOutput().find('s'), std::string::npos) << "no wait came, yet the output must show";
}

TEST_F(TerminalFaceTest, QuickEchoIsNotDrawnHalfWay) {
    // Draws the first screen, so that nothing older is still owed when the output is emptied.
    ASSERT_TRUE(face.PollKey(keys, 0));
    pty.TakeOutput();  // and the user thinks a while
    pty.Type("k");
    ASSERT_TRUE(face.WaitForKey(keys));
    SetShape(screen.video, 0x20, 0);
    for (std::uint8_t c = 0; c < 20; ++c) {
        screen.video.SetCell(0, c, {'k', 0x07});
        // Unlike the streaming test, this loop has no sleeps: the twenty cells are written in a
        // quick burst after the key. The output must be entirely empty, so even a lone cursor
        // sequence would fail the test.
        face.ScreenWritten();
    }
    EXPECT_EQ(pty.TakeOutput(), "") << "drawn only at the next wait";
}

TEST_F(TerminalFaceTest, AResizeRedrawsAtOnce) {
    screen.video.SetCell(1, 1, {'r', 0x07});
    std::thread resizer([this] {
        std::this_thread::sleep_for(100ms);
        // SetSize takes columns first, the other way round from winsize: 50 columns and 10 rows,
        // shown as "50x10".
        pty.SetSize(50, 10);
        // The signal goes to the process, not to a thread, so it may be delivered on any thread
        // that does not block it. The pause after it gives the face time to redraw before the
        // output is taken.
        kill(getpid(), SIGWINCH);
        std::this_thread::sleep_for(100ms);
        std::string small = pty.TakeOutput();
        EXPECT_NE(small.find("zu needs a terminal of at least 80x25; this one is"), std::string::npos) << small;
        EXPECT_NE(small.find("50x10"), std::string::npos) << small;
        pty.SetSize(80, 25);
        kill(getpid(), SIGWINCH);
        std::this_thread::sleep_for(100ms);
        EXPECT_NE(pty.TakeOutput().find('r'), std::string::npos) << "the screen is back";
        // Ends the wait in the main thread, which would otherwise never reach the join.
        pty.Type("x");
    });
    ASSERT_TRUE(face.WaitForKey(keys));
    resizer.join();
}

// ---- Signals that end zu, in a child process on a pty of its own.

struct Child {
    // Owns the process but not the descriptor: the destructor kills and reaps pid, while closing
    // master is left to the tests, which still read the terminal's modes through it after the
    // child has ended.
    pid_t pid = -1;
    int master = -1;
    std::string output;
    // Once waitpid has collected the child, its pid may be given to another process, so the
    // destructor must not signal it any more.
    bool reaped = false;

    Child() = default;
    // The source gives up its pid, so only one of the two destructors can kill the child.
    Child(Child&& other) noexcept
        : pid(std::exchange(other.pid, -1)),
          master(other.master),
          output(std::move(other.output)),
          reaped(other.reaped) {}
    Child& operator=(Child&&) = delete;
    // A test that failed half-way leaves no child behind.
    ~Child() {
        // The test for a positive pid matters: kill with -1, the value before a successful fork,
        // would signal every process the user may signal.
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Reads until the marker shows in the output from the given offset on.
    bool ReadUntil(std::string_view marker, std::chrono::milliseconds limit, std::size_t from = 0) {
        auto end = std::chrono::steady_clock::now() + limit;
        // Searches all the output kept so far, not just the last read, so a marker split over two
        // reads is found, and one that was read earlier succeeds without reading again.
        while (output.find(marker, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd fd{master, POLLIN, 0};
            // The short poll brings the loop back to its deadline every 20 ms while the child is
            // silent.
            if (poll(&fd, 1, 20) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            // On Linux, reading the master fails once the last slave descriptor is closed, so a
            // child that has ended stops the loop before the limit.
            if (n <= 0) return false;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // How the child ended, once its output has been read to the end.
    int Wait() {
        // The marker is one the child is not expected to write, so this reads until the terminal
        // closes or 3 s pass. Reading comes before waitpid because a child blocked on a full pty
        // could not finish writing its reset.
        ReadUntil("\x01never", 3000ms);
        int status = 0;
        waitpid(pid, &status, 0);
        reaped = true;
        return status;
    }
};

// A waiting child sits in WaitForKey, where a request to end can reach it; a busy one has looked
// for a key once and then makes no further call to the face.
enum class Doing { WaitingForAKey, Busy };

// The child draws a screen with the cursor hidden and then waits or works.
Child StartZuLikeChild(Doing doing, bool orphaned = false) {
    Child child;
    int slave = -1;
    winsize size{25, 80, 0, 0};
    // On failure pid is still -1, which the callers' check for a positive pid catches. A failed
    // fork returns through the parent's branch with the same value.
    if (openpty(&child.master, &slave, nullptr, nullptr, &size) != 0) return child;
    child.pid = fork();
    if (child.pid != 0) {
        // The parent must drop its copy of the slave; while it stayed open, reading the master
        // would not report the child's end.
        close(slave);
        return child;
    }
    close(child.master);
    // A process group of its own, with the test's in the same session, is no
    // orphan: a stop signal stops it wherever the tests run. In a session of
    // its own it is one, and the kernel discards stop signals.
    if (orphaned) {
        setsid();
    } else {
        setpgid(0, 0);
    }
    // As zu starts: earlier tests of this program may have left handlers behind.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGTSTP}) signal(sig, SIG_DFL);
    std::setlocale(LC_ALL, "C.UTF-8");
    SignalGuard signals;
    FILE* out = fdopen(slave, "w");
    FILE* in = fdopen(dup(slave), "r");
    auto session = terminal::OwnedTerminal::Open("xterm-256color", out, in);
    // Leaves by _exit so that the forked copy runs none of the test program's exit handlers and
    // does not flush its stdio buffers a second time. Code 100 means no session, 101 that Finish
    // came back; in a failure message they show as status 25600 and 25856.
    if (!session) _exit(100);
    // Gives the guard the descriptor, the saved modes and the reset bytes before anything is
    // drawn. A busy child is in pause() when its signal comes, so the face is not running to
    // restore the terminal itself.
    signals.SetReset(fileno(out), session->SavedModes(), session->ResetBytes());
    ScreenSetup screen;
    screen.video.SetCell(0, 0, {'R', 0x07});
    SetShape(screen.video, 0x20, 0);
    TerminalFace face({screen.memory, screen.video}, *session, signals);
    machine::KeyQueue keys;
    try {
        // Draws the R and hides the cursor, the two things the parent waits for before it sends a
        // signal.
        face.PollKey(keys, 0);
        if (doing == Doing::WaitingForAKey) face.WaitForKey(keys);
        // pause returns after each handled signal, so the loop is what keeps a busy child alive
        // after the first request to end.
        for (;;) pause();
    } catch (const EndRequested& end) {
        face.Finish(end);  // as zu does once its programs are out
    }
    _exit(101);
}

struct SignalCase {
    int sig;
    Doing doing;
    int times;  // a busy zu hears the second request to end
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, GivesTheTerminalBack) {
    const SignalCase& c = GetParam();
    Child child = StartZuLikeChild(c.doing);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.ReadUntil("R", 3000ms)) << "the child did not draw";
    ASSERT_TRUE(child.ReadUntil("\x1b[?25l", 1000ms)) << "the cursor was not hidden";
    // Gives the child time to get from drawing into its wait or its pause.
    std::this_thread::sleep_for(50ms);
    for (int i = 0; i < c.times; ++i) {
        kill(child.pid, c.sig);
        // Standard signals do not queue: a second one sent while the first is still pending would
        // be lost. The gap lets the child handle them one by one.
        std::this_thread::sleep_for(50ms);
    }
    termios modes{};
    // The child is gone before the modes are read, so they are what it left behind. On Linux the
    // master reports the modes of the slave side, and it has to stay open until then.
    int status = child.Wait();
    ASSERT_EQ(tcgetattr(child.master, &modes), 0);
    close(child.master);
    // The child must die of the signal itself; a plain exit, whatever its code, fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
    // Starts at the hiding of the cursor, so sequences sent earlier during start-up cannot pass
    // for the restoring ones.
    std::string after = child.output.substr(child.output.find("\x1b[?25l"));
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos) << "the user's screen is back";
    EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "the cursor is visible";
    EXPECT_NE(after.find("\x1b[0 q"), std::string::npos) << "the user's cursor shape is back";
    EXPECT_TRUE((modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0) << "line mode and echo are back";
}

// SIGTSTP is zu's to handle; SIGSTOP is not, and the shell may set its own
// modes while zu is stopped. Either way zu takes the terminal again on SIGCONT.
class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, TheTerminalIsTheUsersWhileStoppedAndZusAgainAfter) {
    const int sig = GetParam();
    Child child = StartZuLikeChild(Doing::WaitingForAKey);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.ReadUntil("\x1b[?25l", 3000ms)) << "the child did not draw";
    std::this_thread::sleep_for(50ms);
    kill(child.pid, sig);
    int status = 0;
    pid_t stopped = 0;
    for (int tries = 0; tries < 300 && stopped == 0; ++tries) {
        // WUNTRACED reports a stopped child as well as an ended one, and WNOHANG returns 0 while
        // there is no news. 300 tries of 10 ms allow about 3 s.
        stopped = waitpid(child.pid, &status, WUNTRACED | WNOHANG);
        if (stopped == 0) std::this_thread::sleep_for(10ms);
    }
    if (stopped != child.pid) kill(child.pid, SIGKILL);
    ASSERT_EQ(stopped, child.pid) << "the child did not stop";
    EXPECT_TRUE(WIFSTOPPED(status));
    termios modes{};
    ASSERT_EQ(tcgetattr(child.master, &modes), 0);
    if (sig == SIGTSTP) {
        ASSERT_TRUE(child.ReadUntil("\x1b[?1049l", 1000ms)) << "the user's screen is back";
        ASSERT_EQ(tcgetattr(child.master, &modes), 0);
        EXPECT_TRUE((modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0) << "line mode and echo while stopped";
    } else {
        // SIGSTOP cannot be caught, so the child had no chance to change the modes. Setting line
        // mode and echo here gives the later check for raw modes something to prove.
        modes.c_lflag |= ICANON | ECHO;  // what a shell does with its terminal
        ASSERT_EQ(tcsetattr(child.master, TCSANOW, &modes), 0);
    }

    // The first drawing already holds an R and the same sequences, so only output from this offset
    // on counts as the redraw.
    std::size_t resumedAt = child.output.size();
    kill(child.pid, SIGCONT);
    ASSERT_TRUE(child.ReadUntil("R", 1000ms, resumedAt)) << "the screen drawn again";
    std::string after = child.output.substr(resumedAt);
    EXPECT_NE(after.find("\x1b[?1049h"), std::string::npos) << "zu's screen again";
    EXPECT_NE(after.find("\x1b[?25l"), std::string::npos) << "the cursor hidden again";
    ASSERT_EQ(tcgetattr(child.master, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "raw again";
    kill(child.pid, SIGTERM);
    status = child.Wait();
    close(child.master);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

TEST(StopSignalInAnOrphanedGroup, GivesTheTerminalBackAndTakesItAgainAtOnce) {
    // The child leads a session of its own, so SIGTSTP does not leave it stopped. The test
    // therefore neither waits for a stop nor sends SIGCONT.
    Child child = StartZuLikeChild(Doing::WaitingForAKey, true);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.ReadUntil("\x1b[?25l", 3000ms)) << "the child did not draw";
    std::this_thread::sleep_for(50ms);
    std::size_t stoppedAt = child.output.size();
    kill(child.pid, SIGTSTP);
    ASSERT_TRUE(child.ReadUntil("\x1b[?1049l", 1000ms, stoppedAt)) << "given back";
    // The later searches start where the terminal was given back, so the switch to zu's screen and
    // the R from start-up cannot satisfy them.
    std::size_t backAt = child.output.find("\x1b[?1049l", stoppedAt);
    ASSERT_TRUE(child.ReadUntil("\x1b[?1049h", 1000ms, backAt)) << "taken again without a SIGCONT";
    ASSERT_TRUE(child.ReadUntil("R", 1000ms, backAt)) << "and drawn again";
    termios modes{};
    ASSERT_EQ(tcgetattr(child.master, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "raw again";
    kill(child.pid, SIGTERM);
    int status = child.Wait();
    close(child.master);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// Names each case by the signal's short name, such as TSTP or STOP.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTSTP, SIGSTOP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(SignalCase{SIGTERM, Doing::WaitingForAKey, 1}, SignalCase{SIGHUP, Doing::WaitingForAKey, 1},
                      SignalCase{SIGINT, Doing::WaitingForAKey, 1}, SignalCase{SIGTERM, Doing::Busy, 2},
                      SignalCase{SIGABRT, Doing::WaitingForAKey, 1}, SignalCase{SIGABRT, Doing::Busy, 1}),
    [](const auto& info) {
        // SIGTERM and SIGABRT each appear twice and test names must be unique, so the state is
        // added: TERM_Waiting and TERM_Busy.
        return std::string(sigabbrev_np(info.param.sig)) + (info.param.doing == Doing::Busy ? "_Busy" : "_Waiting");
    });

}  // namespace
}  // namespace zu::test
