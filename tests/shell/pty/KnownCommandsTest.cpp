/*
 * Checks how the set of known command names is filled: from a list of words, from the folders of a
 * PATH, and from what real shells report. For the last, a generated script is run by the shell,
 * the marks it prints are compared, and CommandReports turns a mark into names. Script and reports
 * must be given the same folder, since the listing passes between them there. A shell that is not
 * installed is passed over.
 */
#include "shell/pty/KnownCommands.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "shell/pty/CommandReports.hpp"
#include "shell/pty/PrivateMarks.hpp"

namespace zu::shell {
namespace {

namespace fs = std::filesystem;

// A folder under the system's temporary one that lives as long as the object. Copying is deleted
// because each copy's destructor would remove the same tree.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the real name over the X's, so it needs a string it can change.
        std::string pattern = (fs::temp_directory_path() / "zu-known-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }
    void File(const std::string& name, const std::string& text, unsigned mode) const {
        // The unnamed stream is closed at the end of this statement, so the text is written before
        // the mode is set. The chmod is needed because the mode of a new file depends on the
        // umask.
        std::ofstream(path_ / name) << text;
        chmod((path_ / name).c_str(), mode);
    }

private:
    fs::path path_;
};

TEST(KnownCommandsTest, ReplaceKeepsASortedSetOfCommandWords) {
    KnownCommands commands;
    // The empty word, the second git and a/b with its slash fall out. The order is by byte value,
    // so the capital R comes before c.
    commands.Replace({"git", "ls", "", "cd", "git", "a/b", "Rscript"});
    EXPECT_EQ(commands.Names(), (std::vector<std::string>{"Rscript", "cd", "git", "ls"}));
    EXPECT_TRUE(commands.Knows("git"));
    EXPECT_FALSE(commands.Knows("gi"));
    EXPECT_FALSE(commands.Knows("rscript"));  // the shell matches commands exactly
    commands.Replace({"vim"});
    EXPECT_EQ(commands.Names(), (std::vector<std::string>{"vim"}));
}

// Executable files of the absolute folders only; a folder or a file that
// cannot run is no command, nor is what a relative entry would find.
TEST(KnownCommandsTest, PathCommandsAreTheExecutableFiles) {
    TempFolder bin;
    TempFolder other;
    bin.File("runme", "", 0755);
    bin.File("readme", "", 0644);
    fs::create_directory(bin.Path() / "folder");
    other.File("second", "", 0700);
    // A link counts when its target can run, and it is listed under its own name.
    fs::create_symlink(bin.Path() / "runme", other.Path() / "linked");
    KnownCommands commands;
    commands.Replace({"cd"});
    // Five entries: a good folder, an empty one (to a shell, the current folder), a relative one,
    // a good one and one that does not exist. Only the two good ones add names, and cd from
    // Replace stays.
    commands.AddPathCommands(bin.Path().string() + "::relative/bin:" + other.Path().string() + ":/no/such/folder");
    EXPECT_EQ(commands.Names(), (std::vector<std::string>{"cd", "linked", "runme", "second"}));
}

bool Runs(const std::string& command) { return std::system(command.c_str()) == 0; }

// The listing each shell's start-up file ends with, run by the shell itself:
// its PATH's programs, builtins, aliases and functions, in zu's file, and
// the marker after it; again only once PATH or the aliases have changed.
TEST(CommandReportsTest, BashZshAndMkshListTheirCommands) {
    for (auto [kind, shell] :
         {std::pair{ShellKind::Bash, "bash"}, {ShellKind::Zsh, "zsh"}, {ShellKind::Mksh, "mksh"}}) {
        // The other shells are still tried when one is missing.
        if (!Runs("command -v " + std::string(shell) + " >/dev/null")) continue;
        TempFolder folder;
        TempFolder bin;
        bin.File("zuprobe", "", 0755);
        folder.File("script",
                    CommandListingScript(kind, folder.Path()) +
                        "alias gs='git status'\nzufn() { :; }\nPATH=" + bin.Path().string() +
                        ":/usr/bin:/bin\n__zu_commands\n__zu_commands\nalias zulater=ls\n__zu_commands\n",
                    0644);
        fs::path out = folder.Path() / "out";
        ASSERT_TRUE(Runs(std::string(shell) + " -c '. " + (folder.Path() / "script").string() + "' >" + out.string()));
        std::ifstream marks(out);
        std::string printed((std::istreambuf_iterator<char>(marks)), {});
        std::string mark = "\x1b]6973;" + std::string(privatemark::CommandList) + "\x07";
        // Three calls give two marks: PATH and the aliases are unchanged at the second call, and
        // the new alias brings the list out again at the third.
        EXPECT_EQ(printed, mark + mark) << shell;
        CommandReports reports(ReportingFor(kind, folder.Path()));
        EXPECT_TRUE(reports.Take(privatemark::CommandList));
        // zulater exists only since the last call, so finding it shows that the newer listing is
        // the one read.
        for (const char* name : {"zuprobe", "cd", "gs", "zufn", "ls", "if", "zulater"})
            EXPECT_TRUE(reports.Commands().Knows(name)) << shell << ": " << name;
    }
}

// dash tells its PATH in each prompt; zu adds its builtins.
TEST(CommandReportsTest, DashReportsItsPathInThePrompt) {
    if (!Runs("command -v dash >/dev/null")) GTEST_SKIP() << "dash is not installed";
    TempFolder folder;
    TempFolder bin;
    bin.File("zuprobe", "", 0755);
    folder.File("env", "PS1='$ '\n" + CommandListingScript(ShellKind::Dash, folder.Path()), 0644);
    fs::path out = folder.Path() / "out";
    // An interactive dash reads the file named by ENV and writes its prompt to standard error,
    // hence the 2>. The piped exit ends it.
    ASSERT_TRUE(Runs("echo exit | PATH=" + bin.Path().string() +
                     ":/usr/bin:/bin ENV=" + (folder.Path() / "env").string() + " dash -i 2>" + out.string()));
    std::ifstream prompts(out);
    std::string printed((std::istreambuf_iterator<char>(prompts)), {});
    std::string expected = "\x1b]6973;path=" + bin.Path().string() + ":/usr/bin:/bin\x07$ ";
    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    CommandReports reports(ReportingFor(ShellKind::Dash, folder.Path()));
    // Only the test's own folder is given as the path, not /usr/bin, so the count below is exact:
    // dash's builtins and zuprobe.
    EXPECT_TRUE(reports.Take("path=" + bin.Path().string()));
    EXPECT_EQ(reports.Commands().Names().size(), BuiltinsOf(ShellKind::Dash).size() + 1);
    for (const char* name : {"zuprobe", "cd", "export", "if"}) EXPECT_TRUE(reports.Commands().Knows(name)) << name;
    // A mark that has nothing to do with commands is not taken.
    EXPECT_FALSE(reports.Take("continuation"));
}

}  // namespace
}  // namespace zu::shell
