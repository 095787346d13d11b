// SIGTERM, SIGHUP and a terminal that goes away end zu as EXIT does: what it
// learnt is in the dictionary file, the terminal is given back, and a save
// that fails is told on standard error. In a terminal and headless.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/TerminalChild.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// In bytes: the dictionary is longer, so writing it runs into the limit.
constexpr rlim_t TooSmallForTheDictionary = 64;
// Typed into the terminal as bytes, so Enter is a carriage return.
constexpr std::string_view Taught = "zu:learn dir = drr\r";
constexpr std::string_view LearntEntry = "   0   4 drr";
// The message is matched up to the path, which is another one in every run.
constexpr std::string_view SaveFailure = "ZU: Unable to save your dictionary to";

// HangUp closes the test's end of the terminal and sends zu nothing itself.
enum class Ending { Sigterm, Sighup, HangUp };

void LimitFiles(std::optional<rlim_t> limit) {
    if (!limit) return;
    struct rlimit r {
        *limit, *limit
    };
    // Writing past the limit would kill zu by this signal. Ignored, which lasts through exec, it
    // lets the write fail with an error that zu can report.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &r);
}

// A session leader on a pty of its own, as a shell is, with zu as its job.
// The leader ignores the end signals and hang-ups meant for zu, and exits
// with zu's status (128 + the signal when one ended it).
TerminalChild StartInTerminal(const fs::path& root, std::optional<rlim_t> fileLimit) {
    std::string zu = ZuBinary().string(), folder = root.string();
    return StartOnTerminal([&] {
        // The fork comes before the leader ignores the signals: an ignored signal stays ignored in
        // a child and through exec, and zu must not start that way.
        pid_t job = fork();
        if (job == 0) {
            setenv("TERM", "xterm-256color", 1);
            LimitFiles(fileLimit);
            execl(zu.c_str(), zu.c_str(), "--root", folder.c_str(), static_cast<char*>(nullptr));
            // Reached when exec fails, with the status a shell gives then. _exit skips the test
            // program's own exit handlers and buffers, which the fork copied.
            _exit(127);
        }
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        int status = 0;
        waitpid(job, &status, 0);
        // The test can wait for the leader alone, so zu's end is passed on as a number, such as
        // 143 for SIGTERM, which is 15.
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    });
}

// Reads until the other side is closed, by an end of file or by an error, as a terminal may give.
// It blocks while a writer lives, so the callers wait for the child first.
std::string ReadAll(int fd) {
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    return all;
}

// The status, or -1 when the child outlives its patience.
int Wait(pid_t pid) {
    // A thousand looks 10 ms apart give the child about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(10ms);
    }
    // A child that hangs is killed and then reaped, so it does not outlive the test.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string Dictionary(const fs::path& root) { return ReadHostFile(HostFileFor(root, "Default.ZU")); }

struct TerminalCase {
    const char* name;
    Ending ending;
    // 0 for the hang-up, as after EXIT, since no signal ended zu.
    int status;
};

class EndInTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(EndInTerminal, KeepsWhatWasLearntAndGivesTheTerminalBack) {
    const TerminalCase& c = GetParam();
    test::TempFolder root;
    TerminalChild child = StartInTerminal(root.path, std::nullopt);
    ASSERT_GT(child.pid, 0);
    std::string screen;
    ASSERT_TRUE(ReadUntil(child.master, screen, "C:\\>", 0)) << screen;
    ASSERT_EQ(write(child.master, Taught.data(), Taught.size()), static_cast<ssize_t>(Taught.size()));
    // The screen's text grows only in ReadUntil, so this is still its length at the first prompt.
    // Searching from here keeps that prompt from being taken for the one after LEARN.
    std::size_t taughtAt = screen.size();
    ASSERT_TRUE(ReadUntil(child.master, screen, "C:\\>", taughtAt)) << "the prompt after LEARN";
    // Shows that the save found further down was made by the ending and not by LEARN.
    EXPECT_EQ(Dictionary(root.path).find(LearntEntry), std::string::npos) << "nothing saved before the end";

    if (c.ending == Ending::HangUp) {
        close(child.master);
    } else {
        // A negative number means the process group, which has the leader's pid and holds zu as
        // well; the leader ignores the signal.
        kill(-child.pid, c.ending == Ending::Sigterm ? SIGTERM : SIGHUP);
    }
    EXPECT_EQ(Wait(child.pid), c.status);
    EXPECT_NE(Dictionary(root.path).find(LearntEntry), std::string::npos) << Dictionary(root.path);
    EXPECT_EQ(ReadAll(child.err), "");
    close(child.err);
    // The master is closed already in this case, so there is no screen or mode left to ask for.
    if (c.ending == Ending::HangUp) return;

    std::string after = screen.substr(taughtAt) + ReadAll(child.master);
    // This sequence leaves the alternate screen, and it has to come after the learning.
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos) << "the user's screen is back";
    termios modes{};
    // The terminal's modes can still be read from the master after zu has gone.
    ASSERT_EQ(tcgetattr(child.master, &modes), 0);
    EXPECT_TRUE((modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0) << "line mode and echo are back";
    close(child.master);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndInTerminal,
                         ::testing::Values(TerminalCase{"Sigterm", Ending::Sigterm, 128 + SIGTERM},
                                           TerminalCase{"Sighup", Ending::Sighup, 128 + SIGHUP},
                                           TerminalCase{"HangUpWithNoSignal", Ending::HangUp, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is taught here: the save is tried at the end all the same, and runs into the limit.
TEST(EndInTerminalSaveFails, TheFailureIsRepeatedOnStandardError) {
    test::TempFolder root;
    TerminalChild child = StartInTerminal(root.path, TooSmallForTheDictionary);
    ASSERT_GT(child.pid, 0);
    std::string screen;
    ASSERT_TRUE(ReadUntil(child.master, screen, "C:\\>", 0)) << screen;
    kill(-child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 128 + SIGTERM);
    std::string err = ReadAll(child.err);
    EXPECT_NE(err.find(SaveFailure), std::string::npos) << err;
    close(child.err);
    close(child.master);
}

// Headless, the signal acts at the key after it, in a script too long to end first.
struct Headless {
    // Stays -1 when the pipe or the fork fails, which the tests check before they signal anything.
    pid_t pid = -1;
    int err = -1;
};

Headless StartHeadless(const fs::path& root, const fs::path& script, std::optional<rlim_t> fileLimit) {
    Headless child;
    int err[2];
    if (pipe(err) != 0) return child;
    std::string zu = ZuBinary().string(), folder = root.string(), keys = script.string();
    child.pid = fork();
    if (child.pid == 0) {
        close(err[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        // The screen report is thrown away; standard error alone is caught.
        dup2(null, 1);
        dup2(err[1], 2);
        LimitFiles(fileLimit);
        execl(zu.c_str(), zu.c_str(), "--root", folder.c_str(), "--keys-file", keys.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent's copy of the writing end must go, or ReadAll would never see the end of the
    // pipe.
    close(err[1]);
    child.err = err[0];
    return child;
}

// Typed until the folder shows zu has started; long enough never to run out.
fs::path LongScript(const fs::path& folder) {
    // MD comes after LEARN, so once the folder is there the entry has been learnt and a signal may
    // be sent.
    std::string keys = "zu:learn dir = drr{Enter}md started{Enter}";
    for (int i = 0; i < 200000; ++i) keys += "echo x{Enter}\n";
    fs::path script = folder / "keys";
    WriteHostFile(script, keys);
    return script;
}

bool AwaitFolder(const fs::path& folder) {
    for (int i = 0; i < 1000 && !fs::exists(folder); ++i) std::this_thread::sleep_for(10ms);
    return fs::exists(folder);
}

TEST(EndHeadless, SigtermAndSighupKeepWhatWasLearnt) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // The script has a folder of its own and so does not show up on zu's C: drive.
        test::TempFolder root, scripts;
        Headless child = StartHeadless(root.path, LongScript(scripts.path), std::nullopt);
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(AwaitFolder(root.path / "started"));
        // The child is zu itself here, with no leader between, so the signal goes to its pid and
        // not to a group.
        kill(child.pid, sig);
        EXPECT_EQ(Wait(child.pid), 128 + sig);
        EXPECT_NE(Dictionary(root.path).find(LearntEntry), std::string::npos) << Dictionary(root.path);
        EXPECT_EQ(ReadAll(child.err), "");
        close(child.err);
    }
}

TEST(EndHeadless, AFailedSaveIsToldOnStandardError) {
    test::TempFolder root, scripts;
    // The limit holds for files and not for pipes, so the message about the failed save still gets
    // through.
    Headless child = StartHeadless(root.path, LongScript(scripts.path), TooSmallForTheDictionary);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(AwaitFolder(root.path / "started"));
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 128 + SIGTERM);
    std::string err = ReadAll(child.err);
    EXPECT_NE(err.find(SaveFailure), std::string::npos) << err;
    close(child.err);
}

}  // namespace
}  // namespace zu::e2e
