// The shell mode under faults: its shell or zu itself ended by a signal
// while a line is being edited, a program that never marks its prompt, a
// flood of output without a newline, a megabyte pasted at once, and a disk
// too full for the history to be saved.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/PtyZu.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"
#include "e2e/ZuChild.hpp"

namespace zu::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char Prompt[] = "zu> ";
constexpr char BracketedPasteOff[] = "\x1b[?2004l";

class ShellRunFaultTest : public ::testing::Test {
protected:
    void SetUp() override { WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n"); }
    fs::path HistoryFile() const { return DataFolder() / "shell_history"; }
    fs::path DictionaryFile() const { return DataFolder() / "shell.zu"; }
    fs::path DataFolder() const { return home_.Home() / ".local" / "share" / "zu"; }
    // What zu left behind in the temporary folder and beside its two files.
    std::vector<std::string> LeftBehind() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const fs::path& folder : {home_.Temporary(), DataFolder()})
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.path() != HistoryFile() && entry.path() != DictionaryFile())
                    names.push_back(entry.path().filename().string());
        return names;
    }
    ShellHome home_;
};

// However the run ends, the terminal gets its modes back, bracketed paste is
// switched off again and the history holds every line handed over, whole,
// and nothing of the line left half typed.
TEST_F(ShellRunFaultTest, EveryEndGivesTheTerminalBackAndKeepsTheHistory) {
    struct Case {
        const char* what;
        bool toShell;  // else to zu
        int signal;
        int exitCode;  // zu's, when it exits; -1: ended by the signal itself
    } cases[] = {
        {"the shell SIGKILLed", true, SIGKILL, 128 + SIGKILL},
        {"the shell hung up", true, SIGHUP, 128 + SIGHUP},
        {"zu sent SIGTERM", false, SIGTERM, -1},
        {"zu sent SIGHUP", false, SIGHUP, -1},
    };
    for (const Case& c : cases) {
        fs::remove(HistoryFile());
        fs::remove(DictionaryFile());
        PtyZu zu({"--shell", "bash"});
        ASSERT_TRUE(zu.Await(Prompt)) << c.what << "\n" << zu.Output();
        zu.Type("echo one\r");
        ASSERT_TRUE(zu.Await("\none")) << c.what << "\n" << zu.Output();
        ASSERT_TRUE(zu.Await(Prompt)) << c.what;
        zu.Type("echo half a li");
        ASSERT_TRUE(zu.Await("half a li")) << c.what;
        if (c.toShell) {
            pid_t shell = zu.Program();
            ASSERT_GT(shell, 0) << c.what;
            kill(shell, c.signal);
        } else {
            zu.Signal(c.signal);
        }
        std::optional<int> status = zu.Wait();
        ASSERT_TRUE(status) << c.what << ": zu did not end";
        if (c.exitCode >= 0) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.exitCode) << c.what << ": status " << *status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << c.what << ": status " << *status;
        }
        EXPECT_TRUE(SameModes(zu.Modes(), zu.ModesBefore())) << c.what;
        std::string output = zu.Output();
        EXPECT_NE(output.find(BracketedPasteOff, output.rfind("half a li")), std::string::npos) << c.what;
        EXPECT_EQ(ReadHostFile(HistoryFile()), "echo one\n") << c.what;
        EXPECT_NE(ReadHostFile(DictionaryFile()).find("\r\necho one\r\n"), std::string::npos) << c.what;
        EXPECT_EQ(LeftBehind(), std::vector<std::string>{}) << c.what;
        // Both load again: Up brings the line back, and nothing is said.
        ZuResult again = RunZu({"--shell", "bash", "--keys", "{Up}{Enter}"});
        EXPECT_EQ(again.Inputs(), std::vector<std::string>{"echo one"}) << c.what << "\n" << again.out;
        EXPECT_EQ(again.err, "") << c.what;
    }
}

// A program that marks no prompt still has its lines served: headless, when
// it is seen waiting in its read, and in a terminal once it has gone quiet.
TEST_F(ShellRunFaultTest, AProgramWithoutPromptMarks) {
    std::vector<std::string> program{"--", "sh", "-c",
                                     "while printf 'ask> '; read line; do echo \"got <$line>\"; done"};
    std::vector<std::string> headless{"--keys", "hello{Left}X{Enter}second{Home}a {Enter}{Ctrl-D}"};
    headless.insert(headless.end(), program.begin(), program.end());
    ZuResult result = RunZu(headless);
    EXPECT_EQ(result.Inputs(), (std::vector<std::string>{"hellXo", "a second"})) << result.out;
    EXPECT_NE(result.out.find("got <a second>"), std::string::npos) << result.out;
    EXPECT_EQ(result.End(), "-- exited 0") << result.out;

    PtyZu zu(program);
    ASSERT_TRUE(zu.Await("ask> ")) << zu.Output();
    zu.Type("hello\x1b[DX\r");
    ASSERT_TRUE(zu.Await("got <hellXo>")) << zu.Output();
    ASSERT_TRUE(zu.Await("ask> ")) << zu.Output();
    zu.Type("\x04");
    std::optional<int> status = zu.Wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(SameModes(zu.Modes(), zu.ModesBefore()));
}

// Lines typed before zu has the terminal (its cooked mode turned each
// Enter into a newline) run once each, as typed, as they would without zu.
TEST_F(ShellRunFaultTest, LinesTypedBeforeZuStartsRunOnce) {
    PtyZu zu({"--shell", "bash"}, 80, 25, "echo ran:$((6*7))\recho second:$((2+3))\r");
    ASSERT_TRUE(zu.Await("second:5")) << zu.Output();
    ASSERT_TRUE(zu.Await(Prompt)) << zu.Output();
    zu.Type("exit\r");
    ASSERT_TRUE(zu.Wait());
    std::string output = zu.Output();
    auto count = [&](std::string_view text) {
        std::size_t n = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("ran:42"), 1u) << output;
    EXPECT_EQ(count("second:5"), 1u) << output;
    EXPECT_EQ(ReadHostFile(HistoryFile()), "echo ran:$((6*7))\necho second:$((2+3))\nexit\n") << output;
}

// Megabytes without a newline are shown and forgotten; zu's memory stays
// small and the next prompt is edited as ever.
TEST_F(ShellRunFaultTest, AFloodWithoutANewline) {
    PtyZu zu({"--shell", "bash"});
    ASSERT_TRUE(zu.Await(Prompt)) << zu.Output();
    zu.Type("head -c 4000000 /dev/zero | tr '\\0' x; echo; echo flood over\r");
    ASSERT_TRUE(zu.Await("\nflood over", 60s)) << zu.Output().substr(0, 300);
    ASSERT_TRUE(zu.Await(Prompt));
    EXPECT_GE(zu.Output().size(), 4000000u);
    if (!SanitizedBuild()) {  // AddressSanitizer's quarantine keeps freed memory for a while
        EXPECT_LT(zu.ResidentKilobytes(), 24 * 1024) << "zu kept the flood";
    }
    zu.Type("echo abc\x1b[D\x1b[DX\r");
    EXPECT_TRUE(zu.Await("\naXbc")) << zu.Output().substr(zu.Output().size() - 300);
}

// A megabyte pasted in one go, here a document of 16,384 lines: each line
// goes to the shell on a line request of its own, and every byte arrives.
TEST_F(ShellRunFaultTest, AMegabytePastedAtOnce) {
    std::string lines;
    for (int i = 0; i < 16384; ++i) {
        std::string number = std::to_string(100000 + i);
        lines += number + std::string(57, 'x') + "\n";
    }
    ASSERT_EQ(lines.size(), 1u << 20);
    PtyZu zu({"--shell", "bash"});
    ASSERT_TRUE(zu.Await(Prompt)) << zu.Output();
    zu.Type("cd " + home_.Home().string() + "\r");
    ASSERT_TRUE(zu.Await(Prompt));
    zu.Type("\x1b[200~cat > pasted.txt <<'END'\n" + lines + "END\n\x1b[201~");
    ASSERT_TRUE(zu.Await("END\r\n", 120s)) << zu.Output().substr(zu.Output().size() - 300);
    ASSERT_TRUE(zu.Await(Prompt, 10s));
    zu.Type("wc -c < pasted.txt\r");
    EXPECT_TRUE(zu.Await("\n1048576")) << zu.Output().substr(zu.Output().size() - 300);
    EXPECT_EQ(ReadHostFile(home_.Home() / "pasted.txt"), lines);
}

// A megabyte pasted as one line is more than the terminal takes: it is
// refused whole with a message, not cut short and run.
TEST_F(ShellRunFaultTest, AMegabyteLinePastedIsRefused) {
    PtyZu zu({"--shell", "bash"});
    ASSERT_TRUE(zu.Await(Prompt)) << zu.Output();
    zu.Type("\x1b[200~echo " + std::string(1 << 20, 'y') + "\x1b[201~");
    ASSERT_TRUE(zu.Await("4,095 bytes or more", 30s)) << zu.Output().substr(0, 300);
    zu.Type("\r");
    zu.Type("echo alive\r");
    ASSERT_TRUE(zu.Await("\nalive\r")) << zu.Output().substr(zu.Output().size() - 300);
    EXPECT_EQ(zu.Output().find("yyyy"), std::string::npos) << "the line was drawn or run";
}

// Saves that the disk cannot take (a file size limit stands in for a full
// disk) leave the history and the dictionary as they were, and say so.
TEST_F(ShellRunFaultTest, AFullDiskAtSaveKeepsTheOldFiles) {
    auto twentyLines = [](char letter, int length) {
        std::string keys;
        for (int i = 0; i < 20; ++i)
            keys +=
                "echo " + std::string(static_cast<std::size_t>(length), letter) + std::to_string(10 + i) + "{Enter}";
        return keys;
    };
    ChildRun run;
    run.command = {ZuBinary().string(), "--shell", "bash", "--keys", twentyLines('a', 75)};
    ASSERT_TRUE(RunChild(run).Exited());
    std::string history = ReadHostFile(HistoryFile());
    std::string dictionary = ReadHostFile(DictionaryFile());
    ASSERT_GT(dictionary.size(), 1500u);
    run.command.back() = twentyLines('b', 120);
    // Room for the start-up file, not for the longer lines (127 bytes, as
    // long as the dictionary keeps them).
    run.fileSizeLimit = 2560;
    ChildResult result = RunChild(run);
    ASSERT_TRUE(result.Exited()) << result.Describe();
    EXPECT_EQ(result.Report().Inputs().size(), 20u) << result.out;
    // Each line was added as it ran, until the file took no more: whole lines only.
    std::string added = ReadHostFile(HistoryFile());
    ASSERT_TRUE(added.starts_with(history)) << added;
    added.erase(0, history.size());
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "echo " + std::string(120, 'b') + std::to_string(10 + i) + "\n";
    EXPECT_EQ(added, lines.substr(0, added.size()));
    EXPECT_TRUE(added.empty() || added.ends_with('\n')) << added;
    EXPECT_LT(added.size(), lines.size());
    EXPECT_EQ(ReadHostFile(DictionaryFile()), dictionary);
    EXPECT_NE(result.err.find("could not save the shell history"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("could not save the dictionary"), std::string::npos) << result.err;
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
}

// A HOME where no data folder can be made: zu names the cause, says once
// what it does not save, and runs all the same. As root, zu runs as another
// user, for whom the folder is read-only too.
TEST_F(ShellRunFaultTest, NoDataFolderIsNamedAndTheRunGoesOn) {
    std::optional<unsigned> user;
    if (geteuid() == 0) {
        user = 65534;
        ASSERT_EQ(chown(home_.Temporary().c_str(), *user, *user), 0);
    }
    fs::permissions(home_.Home(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    fs::path elsewhere = home_.Temporary() / "words.zu";
    struct Case {
        std::vector<std::string> extra;
        const char* said;
    };
    for (const Case& c : {Case{{}, "; nothing of this session is saved\n"},
                          Case{{elsewhere.string()}, "; the shell history is saved nowhere\n"}}) {
        ChildRun run;
        run.user = user;
        run.command = {ZuBinary().string(), "--shell", "bash", "--keys", "zu:learn sl = ls{Enter}echo hi{Enter}"};
        run.command.insert(run.command.end(), c.extra.begin(), c.extra.end());
        ChildResult result = RunChild(run);
        fs::permissions(home_.Home(), fs::perms::owner_all);
        EXPECT_EQ(result.exitCode, 0) << result.Describe();
        std::string cause = "zu: cannot make the data folder " + DataFolder().string() + " (Permission denied)";
        EXPECT_EQ(result.err, cause + c.said);
        EXPECT_EQ(result.Report().Inputs(), std::vector<std::string>{"echo hi"}) << result.out;
        EXPECT_FALSE(fs::exists(DataFolder()));
        EXPECT_EQ(fs::exists(elsewhere), !c.extra.empty());
        fs::permissions(home_.Home(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    }
    fs::permissions(home_.Home(), fs::perms::owner_all);
}

// Four sessions at once, each learning words and saving as it goes: the
// dictionary ends with every word of every session, and loads whole.
TEST_F(ShellRunFaultTest, FourSessionsAtOnceKeepEveryWord) {
    constexpr int Sessions = 4, Words = 25;
    std::vector<ChildResult> results(Sessions);
    std::vector<std::thread> runs;
    for (int s = 0; s < Sessions; ++s) {
        runs.emplace_back([&results, s] {
            std::string keys;
            for (int w = 0; w < Words; ++w)
                keys += "zu:learn s" + std::to_string(s) + "w" + std::to_string(w) + " = ls{Enter}zu:save{Enter}";
            ChildRun run;
            run.command = {ZuBinary().string(), "--shell", "bash", "--keys", keys};
            results[s] = RunChild(run);
        });
    }
    for (std::thread& run : runs) run.join();
    for (const ChildResult& result : results) EXPECT_EQ(result.exitCode, 0) << result.Describe();
    std::string file = ReadHostFile(DictionaryFile());
    for (int s = 0; s < Sessions; ++s)
        for (int w = 0; w < Words; ++w) {
            std::string word = " s" + std::to_string(s) + "w" + std::to_string(w) + "\r\n";
            EXPECT_NE(file.find(word), std::string::npos) << word;
        }
    ChildRun again;
    again.command = {ZuBinary().string(), "--shell", "bash", "--keys", "echo hi{Enter}"};
    ChildResult loaded = RunChild(again);
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
}

// A shell.zu that is not whole, or no dictionary at all (a notes file, here
// or where a link points), is kept aside and zu says where, once, and learns
// into a new one; one that is no file is refused without waiting for it. The
// run goes on.
TEST_F(ShellRunFaultTest, AHostileDictionaryIsKeptAsideOrRefused) {
    enum class Kind { CutShort, Fifo, Notes, LinkedNotes };
    struct Case {
        const char* what;
        Kind kind;
        const char* said;
    };
    const std::string notes = "buy milk\nring Ann\nmend zu\n";
    const fs::path elsewhere = DataFolder().parent_path() / "notes.txt";
    for (const Case& c :
         {Case{"cut short", Kind::CutShort, " was not whole; it is kept as "},
          Case{"a FIFO", Kind::Fifo, " is not a file zu can read and replace; what is learnt is not saved"},
          Case{"a notes file", Kind::Notes, " is malformed (error 106); it is kept as "},
          Case{"a link to a notes file", Kind::LinkedNotes, " is malformed (error 106); it is kept as "}}) {
        SCOPED_TRACE(c.what);
        fs::create_directories(DataFolder());
        fs::remove(DictionaryFile());
        std::string before = c.kind == Kind::CutShort ? "3\r\n\r\n\r\n" : notes;
        fs::path kept = (c.kind == Kind::LinkedNotes ? elsewhere : DictionaryFile()).string() + ".damaged";
        if (c.kind == Kind::Fifo) ASSERT_EQ(mkfifo(DictionaryFile().c_str(), 0600), 0);
        else if (c.kind == Kind::LinkedNotes) {
            WriteHostFile(elsewhere, notes);
            fs::create_symlink(elsewhere, DictionaryFile());
        } else WriteHostFile(DictionaryFile(), before);
        ChildRun run;
        run.command = {ZuBinary().string(), "--shell", "bash", "--keys", "zu:learn sl = ls{Enter}echo hi{Enter}"};
        ChildResult result = RunChild(run);
        EXPECT_EQ(result.exitCode, 0) << result.Describe();
        std::string said = "zu: the dictionary " + DictionaryFile().string() + c.said;
        if (c.kind != Kind::Fifo) said += kept.string();
        EXPECT_EQ(result.err, said + "\n");
        EXPECT_EQ(fs::is_fifo(DictionaryFile()), c.kind == Kind::Fifo);
        EXPECT_EQ(fs::is_symlink(DictionaryFile()), c.kind == Kind::LinkedNotes);
        if (c.kind == Kind::Fifo) continue;
        EXPECT_EQ(ReadHostFile(kept), before);
        EXPECT_NE(ReadHostFile(DictionaryFile()).find(" sl\r\n"), std::string::npos) << "learnt into a new one";
        fs::remove(kept);
    }
}

// Run with the usual umask, every file zu leaves in its data folder is the
// user's alone, and so is the folder.
TEST_F(ShellRunFaultTest, FilesLeftAfterARunArePrivate) {
    mode_t old = umask(022);
    ChildRun run;
    run.command = {ZuBinary().string(), "--shell", "bash", "--keys", "zu:learn sl = ls{Enter}echo hi{Enter}"};
    ChildResult result = RunChild(run);
    umask(old);
    ASSERT_TRUE(result.Exited()) << result.Describe();
    auto mode = [](const fs::path& p) {
        struct stat info {};
        stat(p.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(DataFolder()), 0700u);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
        files.push_back(entry.path().filename().string());
        EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
    }
    EXPECT_EQ(files.size(), 2u);
}

}  // namespace
}  // namespace zu::e2e
