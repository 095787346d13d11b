#include "shell/line/ShellHistory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zu::shell {
namespace {

std::vector<std::string> Lines(const ShellHistory& h) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < h.Size(); ++i) lines.emplace_back(h.At(i));
    return lines;
}

class ShellHistoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/zu-history-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = (folder_ / "history").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST(ShellHistoryTest, DropsEmptyLinesAndAnImmediateRepeat) {
    ShellHistory h;
    for (const char* line : {"ls", "", "ls", "cd /", "ls", "ls"}) h.Add(line);
    EXPECT_EQ(Lines(h), (std::vector<std::string>{"ls", "cd /", "ls"}));
}

TEST(ShellHistoryTest, KeepsTheNewestThousandLines) {
    ShellHistory h;
    for (int i = 1; i <= 1005; ++i) h.Add("line " + std::to_string(i));
    ASSERT_EQ(h.Size(), 1000u);
    EXPECT_EQ(h.At(0), "line 6");
    EXPECT_EQ(h.At(999), "line 1005");
}

TEST_F(ShellHistoryFileTest, KeepsEachLineInTheFileAsItIsKept) {
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    for (const char* line : {"echo 中文", "ls -l", "  spaced  "}) h.Keep(line, true);
    h.Keep("in memory only", false);
    EXPECT_EQ(Read(), "echo 中文\nls -l\n  spaced  \n");
    EXPECT_EQ(Lines(h).back(), "in memory only");
    ShellHistory loaded;
    ASSERT_TRUE(loaded.Load(path_));
    EXPECT_EQ(Lines(loaded), (std::vector<std::string>{"echo 中文", "ls -l", "  spaced  "}));
}

// One record per entry: its newlines are stored as carriage returns, which
// no typed line holds, so that a file of one line per line reads as before.
TEST_F(ShellHistoryFileTest, AnEntryOfSeveralLinesIsOneRecord) {
    Write("old \\\nline\n");
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    h.Keep("for i in 1 2; do\necho i=$i\ndone", true);
    EXPECT_EQ(Read(), "old \\\nline\nfor i in 1 2; do\recho i=$i\rdone\n");
    ShellHistory loaded;
    ASSERT_TRUE(loaded.Load(path_));
    EXPECT_EQ(Lines(loaded), (std::vector<std::string>{"old \\", "line", "for i in 1 2; do\necho i=$i\ndone"}));
}

TEST_F(ShellHistoryFileTest, ALastLineWithoutItsEndStaysALineOfItsOwn) {
    Write("old");
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    h.Keep("new", true);
    EXPECT_EQ(Read(), "old\nnew\n");
}

TEST_F(ShellHistoryFileTest, AMissingFileIsAnEmptyHistory) {
    ShellHistory h;
    h.Add("old");
    ASSERT_TRUE(h.Load(path_));
    EXPECT_EQ(h.Size(), 0u);
}

TEST_F(ShellHistoryFileTest, ALongFileKeepsItsLastThousandLines) {
    std::string bytes;
    for (int i = 1; i <= 1500; ++i) bytes += "cmd " + std::to_string(i) + "\n";
    Write(bytes + "no newline at the end");
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    ASSERT_EQ(h.Size(), 1000u);
    EXPECT_EQ(h.At(0), "cmd 502");
    EXPECT_EQ(h.At(999), "no newline at the end");
}

TEST_F(ShellHistoryFileTest, AFailedTrimLeavesTheOldFile) {
    std::string bytes;
    for (int i = 1; i <= 1200; ++i) bytes += "cmd " + std::to_string(i) + "\n";
    Write(bytes);
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    std::filesystem::create_directory(path_ + "." + std::to_string(getpid()) + ".tmp");  // the temporary cannot be made
    EXPECT_FALSE(h.Finish());
    EXPECT_EQ(Read(), bytes);
}

TEST_F(ShellHistoryFileTest, AnUnreadableFileLeavesTheHistory) {
    std::filesystem::create_directory(path_);  // reading a folder fails
    ShellHistory h;
    h.Add("kept");
    EXPECT_FALSE(h.Load(path_));
    EXPECT_EQ(Lines(h), std::vector<std::string>{"kept"});
}

std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> records;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) records.push_back(line);
    return records;
}

// Sessions at once, each keeping its lines: every line of every session is
// in the file once, in its session's order; past the file's capacity the
// trims lose only the oldest lines of each, never a newer one.
TEST_F(ShellHistoryFileTest, FourSessionsAtOnceLoseNoLine) {
    for (int perSession : {200, 400}) {
        std::filesystem::remove(path_);
        std::vector<pid_t> sessions;
        for (int k = 0; k < 4; ++k) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ShellHistory h;
                bool loaded = h.Load(path_);
                for (int i = 0; i < perSession; ++i) h.Keep("s" + std::to_string(k) + " " + std::to_string(i), true);
                _exit(loaded && h.Finish() ? 0 : 1);
            }
            sessions.push_back(pid);
        }
        for (pid_t pid : sessions) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::vector<std::string> records = Records(Read());
        std::size_t total = 4 * static_cast<std::size_t>(perSession);
        EXPECT_EQ(records.size(), std::min(total, ShellHistory::Capacity)) << perSession;
        for (int k = 0; k < 4; ++k) {
            std::vector<int> numbers;
            for (const std::string& record : records)
                if (record.starts_with("s" + std::to_string(k) + " ")) numbers.push_back(std::stoi(record.substr(3)));
            if (total <= ShellHistory::Capacity) {
                EXPECT_EQ(numbers.size(), static_cast<std::size_t>(perSession)) << k;
            }
            // A run of the session's newest lines, none missing (a session
            // that ran well before the others may have none left).
            for (std::size_t i = 0; i < numbers.size(); ++i)
                EXPECT_EQ(numbers[i], perSession - static_cast<int>(numbers.size() - i)) << k << " " << perSession;
        }
    }
}

// Up walks this session's lines before other sessions', and both sessions
// see each other's lines as they are added.
TEST_F(ShellHistoryFileTest, ThisSessionsLinesComeFirst) {
    Write("old\n");
    ShellHistory a, b;
    ASSERT_TRUE(a.Load(path_));
    ASSERT_TRUE(b.Load(path_));
    a.Keep("a one", true);
    b.Keep("b one", true);
    a.Keep("a two", true);
    EXPECT_TRUE(a.Refresh());
    EXPECT_EQ(Lines(a), (std::vector<std::string>{"old", "b one", "a one", "a two"}));
    EXPECT_TRUE(b.Refresh());
    EXPECT_EQ(Lines(b), (std::vector<std::string>{"old", "a one", "a two", "b one"}));
    EXPECT_FALSE(b.Refresh());  // nothing new
    b.Keep("b two", true);
    EXPECT_FALSE(b.Refresh()) << "its own line needs no reading";
    EXPECT_EQ(Read(), "old\na one\nb one\na two\nb two\n");
}

// A trim that reads another session's new lines leaves them for the next
// Refresh to show.
TEST_F(ShellHistoryFileTest, ATrimLeavesOtherSessionsLinesToBeRead) {
    std::string bytes;
    for (int i = 1; i <= 1100; ++i) bytes += "cmd " + std::to_string(i) + "\n";
    Write(bytes);
    ShellHistory a, b;
    ASSERT_TRUE(a.Load(path_));
    ASSERT_TRUE(b.Load(path_));
    b.Keep("from b", true);
    a.Keep("from a", true);  // 1102 lines: a trims
    EXPECT_EQ(Records(Read()).size(), ShellHistory::Capacity);
    EXPECT_TRUE(a.Refresh());
    EXPECT_EQ(Lines(a).back(), "from a");
    EXPECT_EQ(Lines(a)[Lines(a).size() - 2], "from b");
}

TEST_F(ShellHistoryFileTest, TemporariesOfEndedSessionsGo) {
    std::string ended = path_ + ".999999999.tmp", running = path_ + "." + std::to_string(getppid()) + ".tmp";
    for (const std::string& file : {ended, running, path_ + ".notapid.tmp"}) std::ofstream(file) << "x";
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(path_ + ".notapid.tmp"));
}

TEST(ShellHistoryTest, TheShellsBoundAndErasedDuplicates) {
    ShellHistory h;
    for (const char* line : {"a", "b", "c", "b"}) h.Keep(line, false);
    h.SetLimit(2);
    EXPECT_EQ(Lines(h), (std::vector<std::string>{"c", "b"}));
    h.SetLimit(1000);
    h.SetEraseDuplicates(true);
    h.Keep("a", false);
    EXPECT_EQ(Lines(h), (std::vector<std::string>{"b", "c", "b", "a"})) << "only the kept line's earlier copies go";
}

// Sessions killed at any moment, trims included, leave a file of lines
// each of one entry: whole, or cut short where SIGKILL stopped the kernel
// in the middle of its write, never run together with the next; and the
// next session takes away their temporaries.
TEST_F(ShellHistoryFileTest, KilledSessionsLeaveWholeLines) {
    std::vector<std::string> bytes(1, std::string(5000, 'x'));
    for (int round = 0; round < 20; ++round) {
        std::vector<pid_t> sessions;
        for (int k = 0; k < 3; ++k) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ShellHistory h;
                h.Load(path_);
                for (int i = 0;; ++i) h.Keep("s" + std::to_string(k) + " " + std::to_string(i) + " " + bytes[0], true);
            }
            sessions.push_back(pid);
        }
        usleep(static_cast<useconds_t>(1000 + 997 * round % 20000));
        for (pid_t pid : sessions) kill(pid, SIGKILL);
        for (pid_t pid : sessions) waitpid(pid, nullptr, 0);
        for (const std::string& record : Records(Read())) {
            ASSERT_TRUE(record.starts_with('s')) << round;
            ASSERT_EQ(record.find('s', 1), std::string::npos) << round;
        }
    }
    ShellHistory next;
    ASSERT_TRUE(next.Load(path_));
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
}

// Something else in the file's place is refused, never waited on nor read
// for ever: the history then lives in memory only and the thing is left as
// it was. Each case runs in a child that an alarm ends if it hangs.
TEST_F(ShellHistoryFileTest, WhatIsNotARegularFileIsRefusedWithoutHanging) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        bool (*unchanged)(const std::string& path);
    };
    auto isFifo = [](const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    auto isLink = [](const std::string& path) { return std::filesystem::is_symlink(path); };
    auto isFolder = [](const std::string& path) { return std::filesystem::is_directory(path); };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, isFifo},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         isLink},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, isFolder},
    };
    for (const Case& c : cases) {
        c.make(path_);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(10);
            ShellHistory h;
            bool loaded = h.Load(path_);
            h.Keep("kept in memory", true);
            h.Refresh();
            bool finished = h.Finish();
            bool sound = !loaded && h.LoadError() == EINVAL && finished && Lines(h).size() == 1 &&
                         Lines(h)[0] == "kept in memory";
            _exit(sound ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << (WIFSIGNALED(status) ? ": hung" : "");
        EXPECT_TRUE(c.unchanged(path_)) << c.name;
        std::filesystem::remove(path_);
    }
}

// A file others could read is this user's alone from its first use on.
TEST_F(ShellHistoryFileTest, AWiderFileIsNarrowedWhenItIsOpened) {
    Write("older\n");
    ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
    ShellHistory h;
    ASSERT_TRUE(h.Load(path_));
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    h.Keep("newer", true);
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Read(), "older\nnewer\n");
}

}  // namespace
}  // namespace zu::shell
