// zu's start as the user sees it: the banner, the dictionary it takes, and
// the interpreter it launches from COMSPEC or the fall-back paths.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

constexpr const char* BannerTitle = "ZU (Zealously Useful) Command Line Interface.";
constexpr const char* BannerWildlife = "All proceeds from this program go to saving our planet's wildlife.";
constexpr const char* NoInterpreter = "I am unable to find the command interpreter (COMMAND.COM).  Returning to DOS.";

void Touch(const std::filesystem::path& file) { std::ofstream(file) << ""; }

class LaunchTest : public ::testing::Test {
protected:
    test::TempFolder root;
};

TEST_F(LaunchTest, FirstStartShowsBannerCreatesDictionaryAndWaitsAtThePrompt) {
    ZuResult r = RunZuHeadless(root.path, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Row(1), "");
    EXPECT_EQ(r.Row(2), BannerTitle);
    EXPECT_NE(r.Row(3), "");  // the maker's notice
    EXPECT_EQ(r.Row(4), "");
    EXPECT_EQ(r.Row(5), BannerWildlife);
    EXPECT_EQ(r.Row(6), "");
    EXPECT_EQ(r.Row(7), "Dictionary not found, but created.  New words will be stored in \"Default.ZU\"");
    EXPECT_EQ(r.Row(8), "");
    EXPECT_EQ(r.Row(9), "0 words out of 255 possible words have been used.");
    int prompt = RowOf(r, "C:\\>");
    ASSERT_GT(prompt, 9);
    EXPECT_EQ(r.Cursor(), std::to_string(prompt) + ",5 line");
    EXPECT_TRUE(r.Inputs().empty());
    EXPECT_EQ(r.End(), "-- running");
    EXPECT_TRUE(std::filesystem::is_regular_file(root.path / "Default.ZU"));
}

TEST_F(LaunchTest, LaterStartUsesTheDictionaryFile) {
    RunZuHeadless(root.path, "");
    ZuResult r = RunZuHeadless(root.path, "");
    EXPECT_EQ(r.Row(5), BannerWildlife);
    EXPECT_EQ(r.Row(7), "Using \"Default.ZU\" for dictionary file.");
    EXPECT_EQ(r.Row(8), "0 words out of 255 possible words have been used.");
}

TEST_F(LaunchTest, MalformedDictionaryEndsZuWithItsErrorCode) {
    std::ofstream(root.path / "Default.ZU", std::ios::binary) << "abc\r\n";
    ZuResult r = RunZuHeadless(root.path, "dir{Enter}");
    EXPECT_EQ(r.status, 106);
    EXPECT_EQ(r.End(), "-- exited 106");
    EXPECT_NE(RowOf(r, "Runtime error 106"), 0);
    EXPECT_TRUE(r.Inputs().empty());
}

TEST_F(LaunchTest, DictionaryArgumentNamesTheFile) {
    ZuResult r = RunZuHeadless(root.path, "", {"WORDS.ZU"});
    EXPECT_EQ(r.Row(7), "Dictionary not found, but created.  New words will be stored in \"WORDS.ZU\"");
    EXPECT_TRUE(std::filesystem::is_regular_file(root.path / "WORDS.ZU"));
    EXPECT_FALSE(std::filesystem::exists(root.path / "Default.ZU"));
}

TEST_F(LaunchTest, WithoutRootTheCurrentFolderIsDriveC) {
    ZuResult r = RunZu({"--keys", ""}, "", root.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.End(), "-- running");
    EXPECT_TRUE(std::filesystem::is_regular_file(root.path / "Default.ZU"));
}

TEST_F(LaunchTest, FortyColumnModeWrapsTheBanner) {
    ZuResult r = RunZuHeadless(root.path, "", {"--mode", "1"});
    EXPECT_EQ(r.Row(2), "ZU (Zealously Useful) Command Line Inter");
    EXPECT_EQ(r.Row(3), "face.");
    for (const auto& row : r.Rows()) EXPECT_LE(row.size(), 40u) << row;
}

TEST_F(LaunchTest, MonochromeModeRunsTheSameSession) {
    ZuResult r = RunZuHeadless(root.path, "exit{Enter}", {"--mode", "7"});
    EXPECT_EQ(r.Row(2), BannerTitle);
    EXPECT_EQ(r.End(), "-- exited 0");
}

struct FallbackCase {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> rootFiles;  // created empty in C:
    bool driveA;                         // a folder with COMMAND.COM as A:
    bool starts;                         // some interpreter runs
};

TEST_F(LaunchTest, ComspecAndItsFallbacks) {
    test::TempFolder a;
    Touch(a.path / "COMMAND.COM");
    const FallbackCase cases[] = {
        {"default COMSPEC", {}, {}, false, true},
        {"COMSPEC absent, nothing to fall back on", {"--env", "COMSPEC="}, {}, false, false},
        {"COMSPEC names a missing file", {"--env", "COMSPEC=C:\\NOTHING.COM"}, {}, false, false},
        {"COMSPEC names a file that cannot run", {"--env", "COMSPEC=C:\\README.TXT"}, {"README.TXT"}, false, false},
        {"COMSPEC absent, C:\\COMMAND.COM", {"--env", "COMSPEC="}, {"COMMAND.COM"}, false, true},
        {"COMSPEC missing, c:\\command.com", {"--env", "COMSPEC=C:\\NOPE.COM"}, {"COMMAND.COM"}, false, true},
        {"COMSPEC absent, A:\\COMMAND.COM", {"--env", "comspec="}, {}, true, true},
        {"COMSPEC absent, A: without it", {"--env", "COMSPEC="}, {}, false, false},
    };
    for (const auto& c : cases) {
        test::TempFolder caseRoot;
        for (const auto& f : c.rootFiles) Touch(caseRoot.path / f);
        auto arguments = c.arguments;
        if (c.driveA) arguments.insert(arguments.end(), {"--drive", "A=" + a.path.string()});
        ZuResult r = RunZuHeadless(caseRoot.path, "exit{Enter}", arguments);
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(r.End(), "-- exited 0") << c.what;
        if (c.starts) {
            EXPECT_EQ(r.Inputs(), std::vector<std::string>{"EXIT"}) << c.what;
            EXPECT_EQ(RowOf(r, NoInterpreter), 0) << c.what;
        } else {
            EXPECT_TRUE(r.Inputs().empty()) << c.what;
            // Straight below the statistics line; the cursor at the start of the next row.
            int stats = RowOf(r, " possible words have been used.");
            EXPECT_EQ(r.Row(stats + 1), NoInterpreter) << c.what;
            EXPECT_EQ(r.Cursor(), std::to_string(stats + 2) + ",1 line") << c.what;
        }
    }
}

TEST_F(LaunchTest, EnvironmentOptionsSetAndRemoveVariables) {
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}set{Enter}",
                               {"--env", "greeting=hello world", "--env", "PATH=", "--env", "prompt=[$P]"});
    EXPECT_EQ(r.Row(1), "[C:\\]set");
    EXPECT_EQ(r.Row(2), "COMSPEC=Z:\\COMMAND.COM");
    EXPECT_EQ(r.Row(3), "PROMPT=[$P]");
    EXPECT_EQ(r.Row(4), "GREETING=hello world");
    EXPECT_EQ(RowOf(r, "PATH="), 0);
}

}  // namespace
}  // namespace zu::e2e
