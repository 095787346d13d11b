// Faults around the shell mode's dictionary. In a terminal, with a correction
// just learnt through the dialog: zu ended by SIGTERM or SIGHUP, or its shell
// killed. The file is whole and holds the correction, and the terminal is
// as it was. Headless: a save that cannot be written (a file size limit, a
// full file system) leaves the old file as it was and says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/TerminalChild.hpp"
#include "e2e/ZuChild.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view Prompt = "zu> ";
constexpr std::string_view Question = "has no such command.";
// The word asked about once and answered: one use, not yet sure.
constexpr std::string_view LearntEntry = "   1   0 xyzzyq\r\n";
constexpr std::string_view SaveFailedOnScreen = "ZU: Unable to save your dictionary to";
constexpr std::string_view SaveFailedAtEnd = "zu: could not save the dictionary";

fs::path DictionaryUnder(const fs::path& dataHome) { return dataHome / "zu" / "shell.zu"; }

// zu --shell bash leading a session on a pty of its own, as a login shell
// would; its standard error goes to a pipe.
struct InTerminal : TerminalChild {
    std::string seen;  // everything zu wrote to the terminal
};

InTerminal StartInTerminal(const fs::path& home) {
    std::string zu = ZuBinary().string(), folder = home.string();
    return {StartOnTerminal([&] {
                if (chdir(folder.c_str()) != 0) _exit(127);
                setenv("TERM", "xterm-256color", 1);
                execl(zu.c_str(), zu.c_str(), "--shell", "bash", static_cast<char*>(nullptr));
            }),
            {}};
}

// Reads until the text has come after position from; false after 10 s.
bool ReadUntil(InTerminal& t, std::string_view text, std::size_t from) {
    return e2e::ReadUntil(t.master, t.seen, text, from);
}

void Type(const InTerminal& t, std::string_view bytes) {
    ASSERT_EQ(write(t.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// What is left on the pipe or the terminal once nobody writes to it any more.
void ReadRest(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

// The status as waitpid gives it, or -1 when zu outlives its patience.
int Wait(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The shell zu runs: zu's only child.
pid_t ShellOf(pid_t zu) {
    std::ifstream children("/proc/" + std::to_string(zu) + "/task/" + std::to_string(zu) + "/children");
    pid_t shell = -1;
    children >> shell;
    return shell;
}

enum class Ending { ZuGetsSigterm, ZuGetsSighup, ShellGetsSigkill };

struct EndingCase {
    const char* name;
    Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// bash with the prompt the tests look for, in a home of the test's own.
template <typename Base>
class BashHomeTest : public Base {
protected:
    void SetUp() override {
        if (!Installed("bash")) GTEST_SKIP() << "bash is not installed";
        WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n");
    }
    ShellHome home_;
};
using ShellEndingTest = BashHomeTest<::testing::TestWithParam<EndingCase>>;
using ShellWaitTest = BashHomeTest<::testing::Test>;

TEST_P(ShellEndingTest, TheFileIsWholeWithTheCorrectionAndTheTerminalIsBack) {
    InTerminal t = StartInTerminal(home_.Home());
    ASSERT_GT(t.pid, 0);
    ASSERT_TRUE(ReadUntil(t, Prompt, 0)) << t.seen;
    std::size_t asked = t.seen.size();
    Type(t, "xyzzyq learnt\r");
    ASSERT_TRUE(ReadUntil(t, Question, asked)) << t.seen;
    std::size_t answered = t.seen.size();
    Type(t, "echo\r");
    ASSERT_TRUE(ReadUntil(t, "\nlearnt\r\n", answered)) << t.seen;
    ASSERT_TRUE(ReadUntil(t, Prompt, t.seen.find("\nlearnt\r\n", answered))) << t.seen;
    std::size_t editing = t.seen.size();
    Type(t, "echo half a line");
    ASSERT_TRUE(ReadUntil(t, "half a line", editing)) << t.seen;

    const Ending ending = GetParam().ending;
    if (ending == Ending::ShellGetsSigkill) {
        pid_t shell = ShellOf(t.pid);
        ASSERT_GT(shell, 0);
        kill(shell, SIGKILL);
    } else {
        kill(t.pid, ending == Ending::ZuGetsSigterm ? SIGTERM : SIGHUP);
    }
    int status = Wait(t.pid);
    ASSERT_NE(status, -1) << "zu did not end";
    if (ending == Ending::ShellGetsSigkill) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL) << status;
    } else {
        int sig = ending == Ending::ZuGetsSigterm ? SIGTERM : SIGHUP;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    }
    std::string err;
    ReadRest(t.err, err);
    EXPECT_EQ(err, "");
    close(t.err);

    // The terminal: its modes as before, and bracketed paste off again.
    ReadRest(t.master, t.seen);
    termios after{};
    ASSERT_EQ(tcgetattr(t.master, &after), 0);
    EXPECT_EQ(after.c_lflag, t.before.c_lflag);
    EXPECT_EQ(after.c_iflag, t.before.c_iflag);
    EXPECT_EQ(after.c_oflag, t.before.c_oflag);
    EXPECT_EQ(std::memcmp(after.c_cc, t.before.c_cc, sizeof after.c_cc), 0);
    const std::size_t pasteOn = t.seen.rfind("\x1b[?2004h"), pasteOff = t.seen.rfind("\x1b[?2004l");
    ASSERT_NE(pasteOn, std::string::npos) << "zu edits with bracketed paste on";
    EXPECT_TRUE(pasteOff != std::string::npos && pasteOff > pasteOn) << "bracketed paste is left on";
    // The half-typed line stays, and the calling shell's next words start a row of their own.
    EXPECT_NE(t.seen.find("\r\n", t.seen.rfind("half a line")), std::string::npos) << t.seen;
    close(t.master);

    // The file: it holds the correction, a run that loads it and does
    // nothing writes back the very bytes it read, and zu:list lists it.
    const fs::path file = DictionaryUnder(home_.Home() / ".local" / "share");
    const std::string bytes = ReadHostFile(file);
    EXPECT_NE(bytes.find(LearntEntry), std::string::npos) << bytes;
    RunZu({"--shell", "bash", "--keys", ""});
    EXPECT_EQ(ReadHostFile(file), bytes);
    ZuResult listed = RunZu({"--shell", "bash", "--keys", "zu:list{Enter}", "--size", "100x40"});
    EXPECT_NE(listed.out.find("\n    xyzzyq might be echo\n"), std::string::npos) << listed.out;
}

INSTANTIATE_TEST_SUITE_P(Endings, ShellEndingTest,
                         ::testing::Values(EndingCase{"ZuGetsSigterm", Ending::ZuGetsSigterm},
                                           EndingCase{"ZuGetsSighup", Ending::ZuGetsSighup},
                                           EndingCase{"ShellGetsSigkill", Ending::ShellGetsSigkill}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait that fails for good (here poll over more descriptors than the
// limit zu is lowered to) ends the run with a message and the terminal
// back, rather than failing again and again at full speed.
TEST_F(ShellWaitTest, AWaitThatCannotGoOnEndsTheRun) {
    // The sanitizers' runtime opens descriptors of its own (it tries memory
    // through a pipe), so under a limit of two it fails before zu does.
    if (SanitizedBuild()) GTEST_SKIP() << "the sanitizer runtime cannot run under a limit of two descriptors";
    InTerminal t = StartInTerminal(home_.Home());
    ASSERT_GT(t.pid, 0);
    ASSERT_TRUE(ReadUntil(t, Prompt, 0)) << t.seen;
    const rlimit two{2, 2};
    ASSERT_EQ(prlimit(t.pid, RLIMIT_NOFILE, &two, nullptr), 0) << std::strerror(errno);
    Type(t, "x");  // wakes zu from the poll it is in
    int status = Wait(t.pid);
    ASSERT_NE(status, -1) << "zu did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::string err;
    ReadRest(t.err, err);
    close(t.err);
    EXPECT_NE(err.find("zu: cannot wait for the terminal and the shell: Invalid argument\n"), std::string::npos) << err;
    ReadRest(t.master, t.seen);
    termios after{};
    ASSERT_EQ(tcgetattr(t.master, &after), 0);
    EXPECT_EQ(after.c_lflag, t.before.c_lflag);
    EXPECT_EQ(after.c_iflag, t.before.c_iflag);
    close(t.master);
}

// The same headless: the run ends with a message instead of waiting on.
TEST_F(ShellWaitTest, AWaitThatCannotGoOnEndsAHeadlessRun) {
    if (SanitizedBuild()) GTEST_SKIP() << "the sanitizer runtime cannot run without descriptors";
    ChildRun run;
    run.command = {ZuBinary().string(), "--shell", "bash", "--keys", "sleep 1{Enter}echo done{Enter}"};
    run.patience = 10s;
    const auto start = std::chrono::steady_clock::now();
    bool lowered = false;
    run.watch = [&](int pid) {
        if (lowered || std::chrono::steady_clock::now() - start < 300ms) return;  // sleep runs by then
        const rlimit none{0, 0};  // below the one descriptor it polls
        lowered = prlimit(pid, RLIMIT_NOFILE, &none, nullptr) == 0;
    };
    ChildResult r = RunChild(run);
    ASSERT_TRUE(lowered);
    ASSERT_TRUE(r.Exited()) << r.Describe();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("zu: cannot wait for the shell: Invalid argument\n"), std::string::npos) << r.err;
}

// ---- Saves that cannot be written

constexpr std::string_view LearnAndSave = "zu:learn gti = git{Enter}zu:save{Enter}exit{Enter}";

ChildRun ShellRun(std::string_view keys) {
    ChildRun run;
    run.command = {ZuBinary().string(), "--shell", "bash", "--keys", std::string(keys), "--size", "100x40"};
    return run;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The learning and the save attempted, then what must hold: the old file as
// it was, nothing half-written beside it, and the failure told both at
// zu:save and at the end.
void ExpectTheOldFileKept(const ChildRun& run, const fs::path& file) {
    const std::string old = ReadHostFile(file);
    const std::vector<std::string> before = NamesIn(file.parent_path());
    ChildResult r = RunChild(run);
    ASSERT_TRUE(r.Exited()) << r.Describe();
    EXPECT_NE(r.out.find(SaveFailedOnScreen), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(SaveFailedAtEnd), std::string::npos) << r.err;
    EXPECT_EQ(ReadHostFile(file), old);
    std::vector<std::string> after = NamesIn(file.parent_path());
    std::erase(after, "shell_history");  // written at the end if there is room for it
    std::vector<std::string> expected = before;
    std::erase(expected, "shell_history");
    EXPECT_EQ(after, expected);
}

class ShellSaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("bash")) GTEST_SKIP() << "bash is not installed";
    }
    ShellHome home_;
};

// A limit of three quarters of the old file: the new one, an entry more
// and a few history lines less, cannot be written; the shell's start-up
// files, far smaller, are not hit.
TEST_F(ShellSaveFaultTest, AFileSizeLimitLeavesTheOldFile) {
    std::string many;  // short of the 254 entries the alias table takes
    for (int i = 0; i < 250; ++i) many += "zu:learn word" + std::to_string(i) + " = ls{Enter}";
    ChildResult made = RunChild(ShellRun(many + "exit{Enter}"));
    ASSERT_TRUE(made.Exited()) << made.Describe();
    const fs::path file = DictionaryUnder(home_.Home() / ".local" / "share");
    ASSERT_GT(fs::file_size(file), 4000u) << "the old file must outgrow the start-up files";
    ChildRun run = ShellRun(LearnAndSave);
    run.fileSizeLimit = fs::file_size(file) * 3 / 4;
    ExpectTheOldFileKept(run, file);
}

// The data folder on a small file system of its own, filled to the last block.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Writes a file until no byte more goes in.
    bool Fill() const {
        int fd = open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        char block[512] = {};
        while (write(fd, block, sizeof block) > 0) {}
        while (write(fd, block, 1) > 0) {}
        bool full = errno == ENOSPC;
        close(fd);
        return full;
    }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(ShellSaveFaultTest, AFullFileSystemLeavesTheOldFile) {
    const fs::path data = home_.Temporary() / "data";
    SmallFileSystem small(data);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 64 KiB could be mounted to fill (mount -t tmpfs needs root): "
                     << small.Why();
    setenv("XDG_DATA_HOME", data.c_str(), 1);  // ShellHome puts it back
    ChildResult made = RunChild(ShellRun("zu:learn sl = ls{Enter}exit{Enter}"));
    ASSERT_TRUE(made.Exited()) << made.Describe();
    const fs::path file = DictionaryUnder(data);
    ASSERT_NE(ReadHostFile(file).find(" sl\r\n"), std::string::npos);
    ASSERT_TRUE(small.Fill());
    ExpectTheOldFileKept(ShellRun(LearnAndSave), file);
}

}  // namespace
}  // namespace zu::e2e
