#include "shell/ShellDictionary.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "dictionary/Relations.hpp"
#include "shell/ShellCorrection.hpp"

namespace zu::shell {
namespace {

namespace fs = std::filesystem;

class ShellDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zu-dictionary-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    ShellDictionary OpenAt(const std::string& name) {
        std::string error;
        std::optional<ShellDictionary> d = ShellDictionary::Open((folder_ / name).string(), error);
        EXPECT_TRUE(d.has_value()) << error;
        return std::move(*d);
    }
    fs::path folder_;
};

// Written by the virtual PC's code in its layout, words in their case, and
// read back to the same bytes.
TEST_F(ShellDictionaryTest, SavesTheVirtualPcsLayoutAndReadsItBack) {
    ShellDictionary d = OpenAt("words.zu");
    ASSERT_EQ(LoadDictionary(d.Files(), d.Data()).outcome, LoadOutcome::Created);
    SetShellMacros(d.Data().macros);
    Relate(d.Data().aliases, Word("Rscript"), Word("Rscirpt"), 0);
    ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    const std::string bytes = Read(folder_ / "words.zu");
    std::string expected =
        "3\r\n\r\n\r\n\r\n\r\nzu:list\r\nzu:save\r\nls\r\ncd /\r\nls -l\r\nexit\r\n2\r\n"
        "   2   0 Rscirpt\r\n   0   0 Rscript\r\n";
    for (int i = 0; i < 20; ++i) expected += "\r\n";
    expected += "1\r\n1\r\n1\r\n";
    EXPECT_EQ(bytes, expected);

    ShellDictionary again = OpenAt("words.zu");
    ASSERT_EQ(LoadDictionary(again.Files(), again.Data()).outcome, LoadOutcome::Read);
    EXPECT_FALSE(FindWord(again.Data().aliases, Word("rscirpt")).found);
    ASSERT_TRUE(SaveDictionary(again.Files(), again.Data()));
    EXPECT_EQ(Read(folder_ / "words.zu"), bytes);
}

// A save that cannot be written leaves the file as it was.
TEST_F(ShellDictionaryTest, AFailedSaveLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ShellDictionary d = OpenAt("words.zu");
    LoadDictionary(d.Files(), d.Data());
    const std::string bytes = Read(folder_ / "words.zu");
    Relate(d.Data().aliases, Word("git"), Word("gti"), 0);
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SaveDictionary(d.Files(), d.Data()));
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(Read(folder_ / "words.zu"), bytes);
}

TEST_F(ShellDictionaryTest, NamesAloneAreInTheDictionarysFolder) {
    ShellDictionary d = OpenAt("words.zu");
    FolderFiles& files = static_cast<FolderFiles&>(d.Files());
    EXPECT_EQ(files.Resolve("other.zu"), (folder_ / "other.zu").string());
    EXPECT_EQ(files.Resolve("sub/other.zu"), "sub/other.zu");
    EXPECT_EQ(d.Path(), (folder_ / "words.zu").string());
    std::string error;
    EXPECT_FALSE(ShellDictionary::Open((folder_ / "a-name-longer-than-24-bytes.zu").string(), error));
    EXPECT_NE(error.find("1 to 24 characters"), std::string::npos) << error;
}

}  // namespace
}  // namespace zu::shell
