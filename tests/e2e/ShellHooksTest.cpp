// zu's hooks in the shell survive what users do to PROMPT_COMMAND and
// precmd, and a shell replaced by exec is told of once and served as well
// as zu can.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

constexpr char ReplacedMessage[] =
    "zu: the shell was replaced (exec) by one without zu's start-up file; zu learns nothing from it now.";

// After the assignment, a misspelt command still brings the dialog, whose
// proposal Enter takes.
TEST(ShellHooksTest, LearningGoesOnAfterTheUsersAssignments) {
    struct Case {
        const char* shell;
        const char* assignment;
    };
    const Case cases[] = {
        {"bash", "PROMPT_COMMAND='history -a'"},
        {"bash", "unset PROMPT_COMMAND"},
        {"bash", "PROMPT_COMMAND=(true)"},
        {"bash", "PS1='x$ '; unset PROMPT_COMMAND"},
        {"zsh", "precmd_functions=()"},
        {"zsh", "unset precmd_functions"},
        {"zsh", "precmd_functions=(true) preexec_functions=()"},
    };
    for (const Case& c : cases) {
        if (!Installed(c.shell)) continue;
        ShellHome home;
        ZuResult result = RunZu(
            {"--shell", c.shell, "--keys", std::string(c.assignment) + "{Enter}true{Enter}ehco hi{Enter}{Enter}"});
        std::vector<std::string> inputs = result.Inputs();
        ASSERT_FALSE(inputs.empty()) << c.assignment << "\n" << result.out;
        EXPECT_EQ(inputs.back(), "echo hi") << c.shell << ": " << c.assignment << "\n" << result.out;
    }
}

// exec: one line says so; a shell with its own editor then gets the keys as
// typed, one without has its lines edited by zu.
TEST(ShellHooksTest, AShellReplacedByExecIsToldOnce) {
    struct Case {
        const char* exec;
        bool edited;
    };
    for (const Case& c : {Case{"exec bash", false}, Case{"exec dash", true}}) {
        ShellHome home;
        ZuResult result = RunZu({"--shell", "bash", "--size", "120x25", "--keys",
                                 std::string(c.exec) + "{Enter}echo hi{Left}X{Enter}echo two{Enter}"});
        auto at = result.out.find(ReplacedMessage);
        ASSERT_NE(at, std::string::npos) << c.exec << "\n" << result.out;
        EXPECT_EQ(result.out.find(ReplacedMessage, at + 1), std::string::npos) << c.exec << "\n" << result.out;
        auto rows = result.Rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), "hXi"), rows.end()) << c.exec << "\n" << result.out;
        EXPECT_NE(std::find(rows.begin(), rows.end(), "two"), rows.end()) << c.exec << "\n" << result.out;
        std::vector<std::string> edited{c.exec, "echo hXi", "echo two"};
        if (!c.edited) edited.resize(1);
        EXPECT_EQ(result.Inputs(), edited) << c.exec << "\n" << result.out;
    }
}

}  // namespace
}  // namespace zu::e2e
