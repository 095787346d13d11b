/*
 * Checks how settings text becomes switches and diagnostics, where the file is looked for, and
 * what the printed default text holds. ReadSettings is given a path and ParseSettings text with a
 * name for it; both return the settings together with a list of messages, so a wrong line is
 * reported while the others still count. Tests that need files of their own use the SettingsFolder
 * fixture, which makes a folder before each test and removes it after.
 */
#include "settings/SettingsFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zu::settings {
namespace {

namespace fs = std::filesystem;

TEST(ReadSettings, GoodLinesAppliedAndEachWrongLineNamedOnce) {
    const SettingsRead read = ReadSettings("settings/good-and-bad.conf");
    EXPECT_FALSE(read.settings.suggestions);
    EXPECT_FALSE(read.settings.commandColours);
    EXPECT_TRUE(read.settings.correctionHint);  // its line is wrong: the default stays
    EXPECT_TRUE(read.settings.learnSecondWords);
    EXPECT_FALSE(read.settings.learnFromNextLine);
    EXPECT_TRUE(read.settings.secretFilter);
    // The whole list is compared, so an extra, missing or reordered message fails too. Each
    // message begins with the path exactly as it was passed in.
    const std::vector<std::string> expected{
        "settings/good-and-bad.conf:5: \"maybe\" for correction-hint is not on or off",
        "settings/good-and-bad.conf:6: no '=' in \"learn-second-words\"",
        "settings/good-and-bad.conf:7: unknown setting \"sugestions\"",
        "settings/good-and-bad.conf:9: no name before '='",
        "settings/good-and-bad.conf:11: \"on # trailing words are part of the value\" for secret-filter is not on or off",
    };
    EXPECT_EQ(read.diagnostics, expected);
}

TEST(ReadSettings, LinesEndingInCarriageReturns) {
    const SettingsRead read = ReadSettings("settings/crlf.conf");
    // Having no messages is not enough, since skipped lines would give the same. Both switches are
    // on by default, so finding them off shows that the lines were applied.
    EXPECT_TRUE(read.diagnostics.empty());
    EXPECT_FALSE(read.settings.suggestions);
    EXPECT_FALSE(read.settings.commandColours);
}

TEST(ParseSettings, TheLastLineNeedsNoNewlineAndLaterLinesWin) {
    // Setting a name twice is no error: off, then on, ends as on with no message.
    const SettingsRead read = ParseSettings("suggestions = off\nsuggestions = on", "f");
    EXPECT_TRUE(read.diagnostics.empty());
    EXPECT_TRUE(read.settings.suggestions);
}

TEST(ParseSwitch, TheWordsOfOnAndOff) {
    for (const char* on : {"on", "ON", "yes", "True", "1"}) EXPECT_EQ(ParseSwitch(on), true) << on;
    for (const char* off : {"off", "No", "false", "0"}) EXPECT_EQ(ParseSwitch(off), false) << off;
    // The whole word has to match: "onn" begins with "on" and "of" begins "off", yet neither is
    // taken.
    for (const char* neither : {"", "2", "onn", "of"}) EXPECT_EQ(ParseSwitch(neither), std::nullopt) << neither;
}

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("zu-settings-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned. Opening it also empties an earlier file of that name.
        std::ofstream(folder_ / name) << text;
        return (folder_ / name).string();
    }
    fs::path folder_;
};

// Each read starts from the defaults: a line taken out is a setting back to its default.
TEST_F(SettingsFolder, ReadAgainAfterAChange) {
    const std::string path = Write("zu.conf", "suggestions = off\nsecret-filter = off\n");
    EXPECT_FALSE(ReadSettings(path).settings.secretFilter);
    Write("zu.conf", "suggestions = off\n");
    const SettingsRead again = ReadSettings(path);
    EXPECT_FALSE(again.settings.suggestions);
    EXPECT_TRUE(again.settings.secretFilter);
}

TEST_F(SettingsFolder, AMissingFileIsTheDefaultsAndAnythingButAFileIsRefused) {
    const SettingsRead missing = ReadSettings((folder_ / "none.conf").string());
    EXPECT_TRUE(missing.diagnostics.empty());
    EXPECT_TRUE(missing.settings.suggestions);

    const std::string fifo = (folder_ / "fifo.conf").string();
    // Nothing ever writes to this FIFO, so an ordinary open for reading would wait here for good.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const SettingsRead fromFifo = ReadSettings(fifo);  // must not block
    ASSERT_EQ(fromFifo.diagnostics.size(), 1u);
    EXPECT_EQ(fromFifo.diagnostics[0], fifo + ": not a regular file");

    const SettingsRead fromFolder = ReadSettings(folder_.string());
    EXPECT_EQ(fromFolder.diagnostics.size(), 1u);
    // This device has no end, so reading it until end of file would not return.
    const SettingsRead fromDevice = ReadSettings("/dev/zero");
    EXPECT_EQ(fromDevice.diagnostics.size(), 1u);

    // 100 * 1024 is 102400 bytes, above the limit of 65536.
    const std::string huge = Write("huge.conf", std::string(100 * 1024, '#'));
    const SettingsRead fromHuge = ReadSettings(huge);
    ASSERT_EQ(fromHuge.diagnostics.size(), 1u);
    EXPECT_EQ(fromHuge.diagnostics[0], huge + ": larger than 64 KiB");
}

TEST(SettingsPath, ConfigHomeThenHome) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
    // two pointers serve only to tell unset from set.
    const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(SettingsPath(), "/cfg/zu/zu.conf");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(SettingsPath(), "/home/u/.config/zu/zu.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "", 1);
    // An empty HOME counts as none, so no path is left to offer.
    EXPECT_EQ(SettingsPath(), std::nullopt);
    // A variable that was unset is unset again rather than left empty, so later tests see the
    // environment as it was.
    config ? ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(SettingsText, EveryNameWithItsDefault) {
    const std::string text = SettingsText();
    for (const SettingInfo& info : SettingTable()) EXPECT_NE(text.find(std::string(info.name) + " = on: "), std::string::npos);
}

}  // namespace
}  // namespace zu::settings
