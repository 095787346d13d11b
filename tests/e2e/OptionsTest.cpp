// zu's own options: help, version, and the mistakes that stop it before it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

// The version the build gave zu, read where the build took it from.
std::string ProjectVersion() {
    auto source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(source / "CMakeLists.txt");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"(project\(zu VERSION ([0-9.]+))"))) return {};
    return match[1];
}

TEST(OptionsTest, VersionIsTheProjectVersion) {
    std::string version = ProjectVersion();
    ASSERT_FALSE(version.empty()) << "no project version in the top CMakeLists.txt";
    ZuResult r = RunZu({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zu " + version + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(OptionsTest, HelpTellsOptionsKeysMetaCommandsAndTheDictionary) {
    ZuResult r = RunZu({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* text :
         {"Usage: zu",        "--root DIR", "--drive X=DIR", "--env NAME=VALUE", "--mode 1|3|7", "--keys SCRIPT",
          "--keys-file FILE", "--help",     "--version",     "Ctrl-Left",        "Ctrl-T",       "Ctrl-Y",
          "Ctrl-End",         "Ctrl-\\",    "F1 to F10",     "Up, Down",         "ZU:MACRO",     "ZU:LIST",
          "ZU:LEARN",         "ZU:FORGET",  "ZU:SWITCH",     "ZU:SAVE",          "ZU:EPSILON",   "Default.ZU",
          "a second Tab",     "Ctrl-R",     "input()",       "shell.zu"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    // It reads whole in an 80-column terminal.
    for (const std::string& line : r.Lines()) EXPECT_LT(line.size(), 80u) << line;
}

// Each mistake is told on standard error, nothing runs, and the status is 2.
TEST(OptionsTest, MistakesStopBeforeAnythingRuns) {
    test::TempFolder root;
    const std::string rootText = root.path.string();
    const std::string missing = (root.path / "missing").string();
    struct Case {
        std::vector<std::string> arguments;
        const char* told;  // part of the message on standard error
    };
    const std::vector<Case> cases = {
        {{"--root", rootText, "--keys", "dir{Entr}"}, "{Entr}"},
        {{"--root", rootText, "--keys", "{Ctrl-F11}dir"}, "{Ctrl-F11}"},
        {{"--root", rootText, "--keys", "dir{Enter"}, "unclosed"},
        {{"--root", rootText, "--bogus"}, "--bogus"},
        {{"--root", missing, "--keys", ""}, "missing"},
        {{"--root"}, "--root needs a value"},
        {{"--root", rootText, "--mode", "5", "--keys", ""}, "--mode"},
        {{"--root", rootText, "--drive", "1=" + rootText, "--keys", ""}, "\"1\""},
        {{"--root", rootText, "--drive", "Z=" + rootText, "--keys", ""}, "\"Z\""},
        {{"--root", rootText, "--drive", "D=" + missing, "--keys", ""}, "missing"},
        {{"--root", rootText, "--drive", "D" + rootText, "--keys", ""}, "X=DIR"},
        {{"--root", rootText, "--drive", "D=" + rootText, "--drive", "d=" + rootText, "--keys", ""}, "twice"},
        {{"--root", rootText, "--env", "PATH", "--keys", ""}, "NAME=VALUE"},
        {{"--root", rootText, "--env", "=X", "--keys", ""}, "NAME=VALUE"},
        {{"--root", rootText, "--keys", "a", "--keys-file", "-"}, "only one"},
        {{"--root", rootText, "--keys-file", missing}, "missing"},
        {{"--root", rootText, "--keys", "", "ONE.ZU", "TWO.ZU"}, "TWO.ZU"},
        {{"--root", rootText, "--keys", "", "MY DICT.ZU"}, "MY DICT.ZU"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        ZuResult r = RunZu(c.arguments);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << shown << "\n" << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(root.path)) << shown;
    }
}

TEST(OptionsTest, KeyScriptFromStandardInput) {
    test::TempFolder root;
    ZuResult r = RunZu({"--root", root.path.string(), "--keys-file", "-"}, "{Nope}");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("{Nope}"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zu::e2e
