#include "shell/ShellHistory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
}  // namespace zu::shell
