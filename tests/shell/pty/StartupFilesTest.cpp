/*
 * Checks how a shell's start is prepared: the program's name decides its kind, and Prepare returns
 * the command and environment to start it with, putting zu's own files in a private folder. That
 * folder lasts until Remove, and Prepare also clears away folders that ended processes left
 * behind. A program of no known kind gets neither files nor marks.
 */
#include "shell/pty/StartupFiles.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

namespace fs = std::filesystem;

TEST(KindOfShellTest, ByTheProgramsName) {
    struct Case {
        // A leading folder is ignored but the rest must match as a whole: /usr/bin/zsh is Zsh,
        // while bash5 is not Bash.
        const char* name;
        ShellKind kind;
    } cases[] = {
        {"bash", ShellKind::Bash},  {"/usr/bin/zsh", ShellKind::Zsh}, {"mksh", ShellKind::Mksh},
        {"lksh", ShellKind::Mksh},  {"dash", ShellKind::Dash},        {"/bin/sh", ShellKind::Dash},
        {"fish", ShellKind::Other}, {"bash5", ShellKind::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfShell(c.name), c.kind) << c.name;
}

bool Holds(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// zu's files are in a folder only the user can read, named on the command
// line or in the environment, and gone after Remove.
TEST(StartupFilesTest, PrivateFilesThatGoAway) {
    for (const char* shell : {"bash", "zsh", "mksh", "dash"}) {
        StartupFiles files;
        std::string error;
        ShellLaunch launch = files.Prepare(shell, error);
        ASSERT_EQ(error, "") << shell;
        EXPECT_TRUE(launch.marksExpected) << shell;
        EXPECT_EQ(launch.command.front(), shell);
        // The path is kept in a copy because it is needed again after Remove.
        fs::path folder = files.Folder();
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << shell;
        // The mask drops the file type bits, which st_mode holds as well.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << shell;
        bool named = false;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string path = entry.path().string();
            // A shell can be told in different ways: a variable with the path of the file or of
            // the folder, or the file's path as a word of the command. One match for one file is
            // enough.
            for (const auto& [name, value] : launch.environment)
                named = named || value == path || value == folder.string();
            named = named || Holds(launch.command, path);
        }
        EXPECT_TRUE(named) << shell << ": the shell is not told where zu's file is";
        files.Remove();
        EXPECT_FALSE(fs::exists(folder)) << shell;
    }
}

// The folder of a zu that was killed goes when the next one starts; those
// of running processes and names zu does not give stay.
TEST(StartupFilesTest, FoldersOfKilledProcessesGo) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zu-tmpdir-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path tmp = pattern;
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    // Once reaped, the child's id belongs to no process; as a zombie it would still count as
    // existing.
    waitpid(gone, nullptr, 0);
    // Three cases: the id of an ended process, the id of this running one, and a name with no id
    // in it. Only the first folder should go.
    for (std::string name : {"zu-shell-" + std::to_string(gone) + "-abcdef",
                             "zu-shell-" + std::to_string(getpid()) + "-abcdef", std::string("zu-shell-Qx3aBc")})
        std::filesystem::create_directory(tmp / name);
    const char* old = getenv("TMPDIR");
    // The value is copied because setenv may make the pointer from getenv invalid.
    std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    {
        // The inner block destroys files before TMPDIR is put back and the test folder is removed.
        StartupFiles files;
        std::string error;
        files.Prepare("bash", error);
        EXPECT_FALSE(std::filesystem::exists(tmp / ("zu-shell-" + std::to_string(gone) + "-abcdef")));
        EXPECT_TRUE(std::filesystem::exists(tmp / ("zu-shell-" + std::to_string(getpid()) + "-abcdef")));
        EXPECT_TRUE(std::filesystem::exists(tmp / "zu-shell-Qx3aBc"));
    }
    // A variable that was not set is unset again, since an empty TMPDIR is not the same as none.
    if (old != nullptr) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    std::filesystem::remove_all(tmp);
}

TEST(StartupFilesTest, EachShellHasItsEditorOff) {
    std::string error;
    StartupFiles bash;
    // bash's --noediting and zsh's +Z each turn off the shell's own line editor; for mksh the
    // command has to name both of its editing modes.
    EXPECT_TRUE(Holds(bash.Prepare("bash", error).command, "--noediting"));
    StartupFiles zsh;
    EXPECT_TRUE(Holds(zsh.Prepare("zsh", error).command, "+Z"));
    StartupFiles mksh;
    ShellLaunch m = mksh.Prepare("mksh", error);
    EXPECT_TRUE(Holds(m.command, "emacs") && Holds(m.command, "vi"));
}

TEST(StartupFilesTest, AnotherProgramStartsAsItIs) {
    StartupFiles files;
    std::string error;
    ShellLaunch launch = files.Prepare("fish", error);
    // Only -i is added, so the program is interactive but otherwise starts as the user would start
    // it.
    EXPECT_EQ(launch.command, (std::vector<std::string>{"fish", "-i"}));
    EXPECT_FALSE(launch.marksExpected);
    EXPECT_TRUE(files.Folder().empty());
}

}  // namespace
}  // namespace zu::shell
