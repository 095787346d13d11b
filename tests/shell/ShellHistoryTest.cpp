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

TEST_F(ShellHistoryFileTest, SavesAndLoadsOneLinePerLine) {
    ShellHistory h;
    for (const char* line : {"echo 中文", "ls -l", "  spaced  "}) h.Add(line);
    ASSERT_TRUE(h.Save(path_));
    EXPECT_EQ(Read(), "echo 中文\nls -l\n  spaced  \n");
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
    ShellHistory loaded;
    ASSERT_TRUE(loaded.Load(path_));
    EXPECT_EQ(Lines(loaded), Lines(h));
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

TEST_F(ShellHistoryFileTest, AFailedSaveLeavesTheOldFile) {
    Write("kept\n");
    ShellHistory h;
    h.Add("new");
    std::filesystem::create_directory(path_ + "." + std::to_string(getpid()) + ".tmp");  // the temporary cannot be made
    EXPECT_FALSE(h.Save(path_));
    EXPECT_EQ(Read(), "kept\n");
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
