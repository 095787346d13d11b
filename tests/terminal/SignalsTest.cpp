// The guard's handlers leave the process's handling as they found it, and
// leave alone a handler that someone installed over theirs.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "terminal/Signals.hpp"

namespace zu::test {
namespace {

using terminal::SignalGuard;

// Both handlers are empty because GuardEnding compares their addresses and never raises the
// signal.
void Before(int) {}
void After(int) {}

using Handler = void (*)(int);

// A null new action makes sigaction report the handling without changing it.
Handler Current(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler;
}

void Set(int sig, Handler handler) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// One way for a guard to end. The SIGCHLD rows also set watchChildren, so the guard is asked to
// handle that signal before its handler is looked at.
struct RestoreCase {
    int sig;
    SignalGuard::Guarding guarding;
    bool replacedWhileGuarded;
    bool watchChildren = false;
};

class GuardEnding : public ::testing::TestWithParam<RestoreCase> {};

// Before is installed, then the guard over it, then perhaps After over the guard. Once the guard
// is gone, a SIGTERM row that replaced nothing must show Before again, and one that did must still
// show After.
TEST_P(GuardEnding, RestoresThePreviousHandlerOnlyWhereItsOwnIsStillInstalled) {
    const RestoreCase& c = GetParam();
    struct sigaction original {};
    // The whole action is saved, flags and mask included, since Current gives just the handler,
    // and it is put back at the end for the tests that follow.
    sigaction(c.sig, nullptr, &original);
    Set(c.sig, Before);
    {
        SignalGuard guard(c.guarding);
        if (c.watchChildren) guard.WatchChildren();
        ASSERT_NE(Current(c.sig), Before) << "the guard handles " << sigabbrev_np(c.sig);
        if (c.replacedWhileGuarded) Set(c.sig, After);
    }
    EXPECT_EQ(Current(c.sig), c.replacedWhileGuarded ? After : Before) << sigabbrev_np(c.sig);
    sigaction(c.sig, &original, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, GuardEnding,
                         ::testing::Values(RestoreCase{SIGTERM, SignalGuard::Guarding::EndsOnly, false},
                                           RestoreCase{SIGTERM, SignalGuard::Guarding::EndsOnly, true},
                                           RestoreCase{SIGWINCH, SignalGuard::Guarding::Terminal, false},
                                           RestoreCase{SIGWINCH, SignalGuard::Guarding::Terminal, true},
                                           RestoreCase{SIGSEGV, SignalGuard::Guarding::Terminal, true},
                                           RestoreCase{SIGCHLD, SignalGuard::Guarding::Terminal, false, true},
                                           RestoreCase{SIGCHLD, SignalGuard::Guarding::Terminal, true, true}),
                         [](const auto& info) {
                             // Test names must be unique within the suite: SIGTERM with false
                             // becomes TERM_Kept. A new row that repeats a signal and
                             // replacedWhileGuarded needs something more in its name.
                             return std::string(sigabbrev_np(info.param.sig)) +
                                    (info.param.replacedWhileGuarded ? "_Replaced" : "_Kept");
                         });

// A child's end wakes the guard's pipe once; its stops do not.
TEST(GuardChildren, NotesAChildsEndButNotItsStop) {
    // The guard watches before the fork, so neither the child's stop nor its end can come too
    // early to be noticed.
    SignalGuard guard(SignalGuard::Guarding::Terminal);
    guard.WatchChildren();
    pid_t child = fork();
    if (child == 0) {
        raise(SIGSTOP);
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // WUNTRACED makes waitpid return for the stop as well, so the poll below starts when the child
    // has surely stopped.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    pollfd wake{guard.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wake, 1, 50), 0) << "a stop woke the guard";
    EXPECT_FALSE(guard.TakeChildEnded());
    kill(child, SIGCONT);
    // The child is reaped here, so the guard's note has to hold without the child still waiting to
    // be collected.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(poll(&wake, 1, 1000), 1);
    guard.ClearWake();
    EXPECT_TRUE(guard.TakeChildEnded());
    // Taking the note clears it: one end is reported once.
    EXPECT_FALSE(guard.TakeChildEnded());
}

// Differs from the 0 and 1 that the children below exit with, so this status shows that the
// previous handler ran.
constexpr int PreviousHandlerExit = 42;
void ExitFromPrevious(int) { _exit(PreviousHandlerExit); }

// The kernel takes the crash handler away on delivery; the previous handling
// must come back all the same and get the signal.
TEST(GuardCrash, HandsTheCrashToThePreviousHandler) {
    // This style runs the test binary anew for the statement instead of just forking, so the crash
    // happens in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Set(SIGSEGV, ExitFromPrevious);
            SignalGuard guard(SignalGuard::Guarding::Terminal);
            raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(PreviousHandlerExit), "");
}

// A crash removes the temporary files on its way, their folder with them.
TEST(GuardCrash, RemovesTheTemporaryFiles) {
    // mkdtemp writes the chosen name over the X's, so the path is taken from pattern after the
    // call.
    std::string pattern = (std::filesystem::temp_directory_path() / "zu-guard-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path folder = pattern;
    // The second file is never created: a missing file must not keep the folder from being
    // removed.
    std::vector<std::filesystem::path> files{folder / "one", folder / "never made"};
    std::ofstream(files[0]) << "x";
    pid_t child = fork();
    if (child == 0) {
        Set(SIGSEGV, ExitFromPrevious);
        SignalGuard guard(SignalGuard::Guarding::Terminal);
        guard.SetTemporaryFiles(files, folder);
        raise(SIGSEGV);
        // Reached if raise returns, and then the status 0 fails the check for PreviousHandlerExit.
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == PreviousHandlerExit) << status;
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::filesystem::remove_all(folder);
}

// A second request to end hurries zu out from the handler; a closed
// terminal's repeated SIGHUP does not, after either first request.
TEST(GuardEnd, ASecondRequestHurriesButARepeatedHangUpDoesNot) {
    // The child's exit status tells the outcome: PreviousHandlerExit if the second signal was
    // handed on, 0 if both raises returned and the first request is still the pending one, 1 if
    // another is. For SIGTERM then SIGHUP, PendingEnd must still give SIGTERM, so the child exits
    // with 0.
    struct Case {
        int first, second;
        bool hurried;
    } cases[] = {{SIGHUP, SIGHUP, false}, {SIGTERM, SIGHUP, false}, {SIGHUP, SIGTERM, true}, {SIGTERM, SIGTERM, true}};
    for (const Case& c : cases) {
        pid_t child = fork();
        if (child == 0) {
            // Set before the guard is made, so that it is the previous handler the guard finds for
            // the second signal.
            Set(c.second, ExitFromPrevious);
            SignalGuard guard(SignalGuard::Guarding::EndsOnly);
            raise(c.first);
            raise(c.second);
            _exit(guard.PendingEnd() == c.first ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.hurried ? PreviousHandlerExit : 0)
            << sigabbrev_np(c.first) << " then " << sigabbrev_np(c.second);
    }
}

TEST(GuardCount, OneGuardAtATime) {
#ifdef NDEBUG
    // With NDEBUG assert does nothing, so a second guard would not end the process.
    GTEST_SKIP() << "checked in builds with assertions";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fresh process runs the test body up to the death check, so the first guard exists there
    // too when the second is made.
    SignalGuard first(SignalGuard::Guarding::EndsOnly);
    EXPECT_DEATH(SignalGuard second(SignalGuard::Guarding::EndsOnly), "one SignalGuard at a time");
#endif
}

}  // namespace
}  // namespace zu::test
