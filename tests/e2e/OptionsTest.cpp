// zu's own options: help, version, and the mistakes that stop it before it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"
#include "kit/TmuxPane.hpp"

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

// Whether git knows the revision in the source checkout; none outside one.
std::optional<bool> CheckoutHasRevision(const std::string& revision) {
    auto source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::string git = "git -c safe.directory='*' -C " + test::Quote(source.string());
    if (std::system((git + " rev-parse --show-toplevel >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    return std::system((git + " rev-parse -q --verify " + test::Quote(revision + "^{commit}") + " >/dev/null").c_str()) ==
           0;
}

// The project's version, and in a git checkout the revision built.
TEST(OptionsTest, VersionIsTheProjectVersion) {
    std::string version = ProjectVersion();
    ASSERT_FALSE(version.empty()) << "no project version in the top CMakeLists.txt";
    ZuResult r = RunZu({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(r.out, match, std::regex(R"(zu ([0-9.]+)(?: \(git ([^ ()]+?)(-dirty)?\))?\n)")))
        << r.out;
    EXPECT_EQ(match[1], version);
    std::optional<bool> known = CheckoutHasRevision(match[2]);
    if (known) {
        EXPECT_TRUE(match[2].matched) << "no revision in a git checkout: " << r.out;
        EXPECT_TRUE(*known) << r.out;
    } else {
        EXPECT_FALSE(match[2].matched) << r.out;
    }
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
        {{"--root", rootText, "--nest", "--keys", ""}, "--nest is for --shell"},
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
