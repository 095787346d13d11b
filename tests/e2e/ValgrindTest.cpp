// A session with every meta-command, refused numbers included, under
// valgrind's memcheck: no error and no leak. Needs the plain build: a
// sanitizer build cannot run under valgrind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "e2e/HostFiles.hpp"
#include "e2e/SoakScript.hpp"
#include "e2e/ZuChild.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* Session =
    "zu:macro f3=echo from f3{Enter}{F3}{Enter}zu:macro f12=x{Enter}"
    "dri{Enter}dir{Enter}dri /w{Enter}{Enter}"  // asked, then proposed
    "zu:learn ecoh = echo{Enter}ecoh learnt{Enter}zu:learn ecoh = echo{Enter}"
    "zu:list{Enter}zu:forget dri{Enter}zu:forget nothing{Enter}"
    "zu:epsilon = 5{Enter}zu:epsilon = 0{Enter}"
    "zu:epsilon = 5x{Enter}zu:epsilon ={Enter}zu:macro f3 = ver{Enter}zu:macro f3 4=x{Enter}zu:macro f =x{Enter}"
    "zu:save{Enter}zu:switch other.zu{Enter}dri{Enter}ver{Enter}zu:switch default.zu{Enter}zu:switch{Enter}"
    "zu:help{Enter}zux{Enter}{Up}{Up}{Enter}md sub{Enter}cd sub{Enter}run{Enter}cd ..{Enter}"
    "exit{Enter}";

std::optional<fs::path> FindValgrind() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        fs::path candidate = fs::path(folder) / "valgrind";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

TEST(ValgrindTest, SessionWithEveryMetaCommandHasNoErrorAndNoLeak) {
    if (SanitizedBuild()) GTEST_SKIP() << "the sanitizer build cannot run under valgrind";
    std::optional<fs::path> valgrind = FindValgrind();
    if (!valgrind) GTEST_SKIP() << "valgrind is not installed";

    test::TempFolder root, scripts;
    WriteHostFile(root.path / soak::BatchName, soak::BatchText);
    fs::path script = scripts.path / "session.keys";
    WriteHostFile(script, Session);
    ChildRun run = ZuWithScriptFile(root.path, script);
    run.command.insert(run.command.begin(), {valgrind->string(), "--error-exitcode=1", "--leak-check=full",
                                             "--errors-for-leak-kinds=definite,indirect", "--quiet"});
    run.patience = std::chrono::minutes(5);
    ChildResult r = RunChild(run);
    EXPECT_EQ(r.exitCode, 0) << r.Describe() << "\n" << r.err;
    EXPECT_EQ(r.err, "");
    ZuResult report = r.Report();
    EXPECT_EQ(report.End(), "-- exited 0");
    const std::vector<std::string> expected{"",
                                            "ECHO FROM F3",
                                            "",
                                            "DRI",
                                            "dir",
                                            "DRI /w",
                                            "dir /w",
                                            "",
                                            "echo learnt",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "DRI",
                                            "ver",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "MD sub",
                                            "CD sub",
                                            "RUN",
                                            "CD ..",
                                            "EXIT"};
    EXPECT_EQ(report.Inputs(), expected);
}

}  // namespace
}  // namespace zu::e2e
