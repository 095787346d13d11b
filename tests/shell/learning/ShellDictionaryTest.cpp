/*
 * Checks that the shell's dictionary survives on disk: its exact layout, damaged or unsuitable
 * files, links, permissions, and several processes saving at once. The usual path is Open, then
 * LoadDictionary to fill the data, Relate to add words, and SaveDictionary to write them. Most
 * tests then open the file a second time or compare its bytes, since the copy in memory says
 * nothing about what was written. Tests with several sessions fork real processes, because locks
 * and sudden death cannot be shown within one.
 */
#include "shell/learning/ShellDictionary.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "dictionary/Relations.hpp"
#include "shell/DataFolder.hpp"
#include "shell/learning/ShellCorrection.hpp"

namespace zu::shell {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, with helpers that read and write raw bytes beside
// the dictionary code. Whatever a test leaves there goes with the folder.
class ShellDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zu-dictionary-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A test may stop while the folder is read-only, and its contents could not be removed
        // then. The calls that take an error code do not throw, so cleaning up cannot hide the
        // test's own failure.
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Only opens the dictionary: the caller still has to call LoadDictionary before using the
    // data.
    ShellDictionary OpenAt(const std::string& name) {
        std::string error;
        std::optional<ShellDictionary> d = ShellDictionary::Open((folder_ / name).string(), error);
        EXPECT_TRUE(d.has_value()) << error;
        return std::move(*d);
    }
    void Write(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // What a session of its own saves: a dictionary with one word.
    std::string WholeFile() {
        ShellDictionary d = OpenAt("whole.zu");
        LoadDictionary(d.Files(), d.Data());
        Relate(d.Data().aliases, Word("git"), Word("gti"), 0);
        EXPECT_TRUE(SaveDictionary(d.Files(), d.Data()));
        std::string bytes = Read(folder_ / "whole.zu");
        // Removed again, so that the caller starts with an empty folder and holds only the bytes.
        fs::remove(folder_ / "whole.zu");
        return bytes;
    }
    // Lists the temporary files left in the folder; after a finished or failed save there should
    // be none.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path folder_;
};

// Runs body in a child process; its exit status.
int InChild(const std::function<int()>& body) {
    pid_t child = fork();
    // _exit skips the exit handlers and the buffered output copied from the parent, so the child
    // neither prints twice nor goes on with the tests. What body changes in memory is lost to the
    // parent, which learns just the status.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status; -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A user id without root's rights, used to lose those rights in a child and to give a folder to
// somebody else.
constexpr uid_t Nobody = 65534;

// Written by the virtual PC's code in its layout, words in their case, and
// read back to the same bytes.
TEST_F(ShellDictionaryTest, SavesTheVirtualPcsLayoutAndReadsItBack) {
    ShellDictionary d = OpenAt("words.zu");
    // A missing file is not an error: the load reports Created and the file is there from then on.
    ASSERT_EQ(LoadDictionary(d.Files(), d.Data()).outcome, LoadOutcome::Created);
    SetShellMacros(d.Data().macros);
    Relate(d.Data().aliases, Word("Rscript"), Word("Rscirpt"), 0);
    ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    const std::string bytes = Read(folder_ / "words.zu");
    // Written out by hand rather than produced by the code, so a change of layout made alike in
    // saving and loading is still noticed. Each line ends in a carriage return and a newline.
    std::string expected =
        "3\r\n\r\n\r\n\r\n\r\nzu:list\r\nzu:save\r\nls\r\ncd /\r\nls -l\r\nexit\r\n2\r\n"
        "   2   0 Rscirpt\r\n   0   0 Rscript\r\n";
    for (int i = 0; i < 20; ++i) expected += "\r\n";
    expected += "1\r\n1\r\n1\r\n";
    EXPECT_EQ(bytes, expected);

    ShellDictionary again = OpenAt("words.zu");
    ASSERT_EQ(LoadDictionary(again.Files(), again.Data()).outcome, LoadOutcome::Read);
    // Case must still count after loading: "Rscirpt" was saved, so "rscirpt" is not found.
    EXPECT_FALSE(FindWord(again.Data().aliases, Word("rscirpt")).found);
    ASSERT_TRUE(SaveDictionary(again.Files(), again.Data()));
    // Saving what was just loaded must change nothing; a field lost in reading would show as a
    // difference.
    EXPECT_EQ(Read(folder_ / "words.zu"), bytes);
}

// A save that cannot be written leaves the file as it was. Root writes
// into a read-only folder all the same, so as root the save is made by
// another user.
TEST_F(ShellDictionaryTest, AFailedSaveLeavesTheOldFile) {
    ShellDictionary d = OpenAt("words.zu");
    LoadDictionary(d.Files(), d.Data());
    const std::string bytes = Read(folder_ / "words.zu");
    // Gives the save something new to write, so equal bytes afterwards mean that it really failed.
    Relate(d.Data().aliases, Word("git"), Word("gti"), 0);
    // Nobody may write in the folder now, but others may enter and list it, as the child may be
    // running as another user.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    // Others may read the file too, so that the child fails because of the folder and not because
    // the dictionary is closed to it.
    fs::permissions(folder_ / "words.zu", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    int saved = InChild([&] {
        // Done in the child since a process that gives up root this way cannot take it back.
        // Status 2 means the change of user failed, 1 that the save went through, and 0 the
        // failure that is wanted.
        if (geteuid() == 0 && setuid(Nobody) != 0) return 2;
        return SaveDictionary(d.Files(), d.Data()) ? 1 : 0;
    });
    // Opened again before the checks, so that they and the cleaning up are not hindered.
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Read(folder_ / "words.zu"), bytes);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Each thing in a dictionary's place is either kept aside, when it is a
// file that does not read back whole, or refused with nothing written over
// it; none keeps the load waiting.
TEST_F(ShellDictionaryTest, HostileFilesAreKeptAsideOrRefusedAndNoneHangs) {
    const std::string whole = WholeFile();
    std::string countTooLow = whole;
    // The pattern finds the count of entries on its own line, and + 2 steps over the line ending
    // before it. The digit becomes 1 while two entries still follow.
    countTooLow.replace(countTooLow.find("\r\n2\r\n") + 2, 1, "1");
    // KeptAside means the bytes move to a name ending in ".damaged" and the load goes on. Refused
    // means the thing stays where it is and no save follows.
    enum class Fate { KeptAside, Refused };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        Fate fate;
    };
    // Holds its own copy of the bytes, because the function it returns is called long after the
    // argument is gone.
    auto file = [this](std::string bytes) { return [this, bytes](const fs::path& p) { Write(p, bytes); }; };
    // The order matters: the files are named by position, and the checks after the loop expect the
    // FIFO at case0 and the link at case1.
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Fate::Refused},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Fate::Refused},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Fate::Refused},
        {"a three-line notes file", file("buy milk\nring Ann\nmend zu\n"), Fate::Refused},
        {"a count lower than its entries", file(countTooLow), Fate::KeptAside},
        {"cut short", file(whole.substr(0, whole.size() - 9)), Fate::KeptAside},
        {"megabytes after the last line", file(whole + std::string(3 << 20, 'x')), Fate::KeptAside},
        {"an Epsilon that wraps", file("1234" + whole.substr(1)), Fate::KeptAside},
        {"a .pid file", file("4242\n"), Fate::KeptAside},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "case" + std::to_string(n++) + ".zu";
        fs::path path = folder_ / name;
        c.make(path);
        // Reading the FIFO would wait and reading /dev/zero would not end, so only regular files
        // are read. The check follows links, so the link to the device is left out as well.
        std::string before = fs::is_regular_file(path) ? Read(path) : "";
        ShellDictionary d = OpenAt(name);
        LoadResult loaded = LoadDictionary(d.Files(), d.Data());
        // A new word, so that reading the file again can tell this save from an older state.
        Relate(d.Data().aliases, Word("make"), Word("mkae"), 0);
        // A malformed file ends the load: nothing is saved after it.
        bool saved = loaded.outcome != LoadOutcome::Malformed && SaveDictionary(d.Files(), d.Data());
        if (c.fate == Fate::KeptAside) {
            EXPECT_EQ(loaded.outcome, LoadOutcome::Read);
            EXPECT_EQ(loaded.keptAside.View(), name + ".damaged");
            // The copy kept aside must hold every byte of the file as it was, including whatever
            // could not be read.
            EXPECT_EQ(Read(folder_ / (name + ".damaged")), before);
            EXPECT_TRUE(saved);
            ShellDictionary again = OpenAt(name);
            LoadResult reread = LoadDictionary(again.Files(), again.Data());
            // The file now in its place must be whole: a second load has nothing to keep aside.
            EXPECT_TRUE(reread.keptAside.Empty());
            EXPECT_TRUE(FindWord(again.Data().aliases, Word("mkae")).found);
        } else {
            EXPECT_NE(loaded.outcome, LoadOutcome::Read);
            EXPECT_FALSE(saved);
            EXPECT_FALSE(fs::exists(folder_ / (name + ".damaged")));
            // For a regular file the bytes must be unchanged. For the rest both sides are empty,
            // unless a regular file has been put in its place.
            EXPECT_EQ(fs::is_regular_file(path) ? Read(path) : "", before);
        }
    }
    // Looks at the link itself without following it, so this fails if a save replaced it.
    EXPECT_TRUE(fs::is_symlink(folder_ / "case1.zu"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "case0.zu"));
}

// A later damaged file takes the next free name: no copy kept earlier is lost.
TEST_F(ShellDictionaryTest, EachDamagedFileKeepsAsideUnderANameOfItsOwn) {
    const std::vector<std::string> kept = {"words.zu.damaged", "words.zu.damaged.1", "words.zu.damaged.2"};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The number differs each time (4200, 4201, 4202), so the loop at the end can tell which
        // copy lies under which name.
        Write(folder_ / "words.zu", std::to_string(4200 + i) + "\n");
        ShellDictionary d = OpenAt("words.zu");
        LoadResult loaded = LoadDictionary(d.Files(), d.Data());
        EXPECT_EQ(loaded.keptAside.View(), kept[i]);
        // The load result gives the bare name, KeptAside the full path.
        EXPECT_EQ(d.KeptAside(), (folder_ / kept[i]).string());
        ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Read(folder_ / kept[i]), std::to_string(4200 + i) + "\n") << kept[i];
}

// A dictionary reached through a link is saved to the file the link names;
// the link stays.
TEST_F(ShellDictionaryTest, ALinkedDictionaryIsSavedThroughTheLink) {
    fs::create_directory(folder_ / "kept");
    Write(folder_ / "kept" / "real.zu", WholeFile());
    // A relative target is resolved from the folder the link is in, so this reaches kept/real.zu
    // whatever the working directory.
    fs::create_symlink("kept/real.zu", folder_ / "words.zu");
    ShellDictionary d = OpenAt("words.zu");
    ASSERT_EQ(LoadDictionary(d.Files(), d.Data()).outcome, LoadOutcome::Read);
    Relate(d.Data().aliases, Word("make"), Word("mkae"), 0);
    ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    // Moving a new file onto the link's own path would have turned words.zu into a regular file
    // and left real.zu as it was.
    EXPECT_TRUE(fs::is_symlink(folder_ / "words.zu"));
    EXPECT_NE(Read(folder_ / "kept" / "real.zu").find(" mkae\r\n"), std::string::npos);

    // One that is not whole steps aside beside the file it is; the link stays.
    Write(folder_ / "kept" / "real.zu", "3\r\n");
    ShellDictionary damaged = OpenAt("words.zu");
    ASSERT_FALSE(LoadDictionary(damaged.Files(), damaged.Data()).keptAside.Empty());
    ASSERT_TRUE(SaveDictionary(damaged.Files(), damaged.Data()));
    EXPECT_TRUE(fs::is_symlink(folder_ / "words.zu"));
    // The damaged copy lies in the folder of the real file, not beside the link.
    EXPECT_EQ(Read(folder_ / "kept" / "real.zu.damaged"), "3\r\n");
    EXPECT_TRUE(fs::is_regular_file(folder_ / "kept" / "real.zu"));
}

// What zu writes in its folder is the user's alone, whatever the umask, and
// a file or folder made wider by hand is narrowed again.
TEST_F(ShellDictionaryTest, FilesAre0600AndTheDataFolder0700) {
    // With this umask new files would normally be readable by all, so the narrow modes below must
    // come from the code. The umask belongs to the whole process and is put back at the end.
    mode_t old = umask(022);
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    DataFolderResult data = FindDataFolder();
    ASSERT_TRUE(data.path) << data.problem;
    // Keeps the permission bits and drops those that tell the type of file, so the result compares
    // directly with 0600 or 0700.
    auto mode = [](const fs::path& p) {
        struct stat info {};
        stat(p.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(*data.path), 0700u);
    std::string error;
    // With no path given, the dictionary is shell.zu in the data folder passed last.
    std::optional<ShellDictionary> d = ShellDictionary::Open(std::nullopt, error, data.path);
    ASSERT_TRUE(d);
    LoadDictionary(d->Files(), d->Data());
    fs::path file = fs::path(*data.path) / "shell.zu";
    EXPECT_EQ(mode(file), 0600u);
    chmod(file.c_str(), 0644);
    chmod(data.path->c_str(), 0755);
    // Finding the folder again narrows the folder alone; the file gets its mode back from the save
    // further down.
    ASSERT_TRUE(FindDataFolder().path);
    EXPECT_EQ(mode(*data.path), 0700u);
    ASSERT_TRUE(SaveDictionary(d->Files(), d->Data()));
    EXPECT_EQ(mode(file), 0600u);
    // Only root can give the folder away. To any other user this part is skipped, not failed.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(data.path->c_str(), Nobody, Nobody), 0);
        DataFolderResult foreign = FindDataFolder();
        EXPECT_FALSE(foreign.path);
        EXPECT_NE(foreign.problem.find("belongs to another user"), std::string::npos) << foreign.problem;
    }
    unsetenv("XDG_DATA_HOME");
    umask(old);
}

// Four sessions, each loading once and saving after every word it learns:
// every word of every session is in the file at the end, which loads whole.
TEST_F(ShellDictionaryTest, FourSessionsAtOnceLoseNoWord) {
    constexpr int Sessions = 4, Words = 50;
    std::vector<pid_t> children;
    for (int s = 0; s < Sessions; ++s) {
        pid_t child = fork();
        if (child == 0) {
            ShellDictionary d = OpenAt("words.zu");
            // Each session loads once, perhaps before the others have saved anything. Its later
            // saves must therefore take in what they have written since, or their words would be
            // overwritten.
            LoadDictionary(d.Files(), d.Data());
            for (int w = 0; w < Words; ++w) {
                // Session and number make each word unique, such as s2w17, so a lost word can be
                // traced to the session that learned it.
                std::string word = "s" + std::to_string(s) + "w" + std::to_string(w);
                Relate(d.Data().aliases, Word("ls"), Word(word), 0);
                if (!SaveDictionary(d.Files(), d.Data())) _exit(1);
            }
            // Keeps the child from going on with the parent's loop and starting sessions of its
            // own.
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ShellDictionary d = OpenAt("words.zu");
    LoadResult loaded = LoadDictionary(d.Files(), d.Data());
    EXPECT_EQ(loaded.outcome, LoadOutcome::Read);
    EXPECT_TRUE(loaded.keptAside.Empty());
    // 4 * 50 learned words and the shared "ls" make 201. A greater count would mean entries stored
    // twice.
    EXPECT_EQ(d.Data().aliases.count, Sessions * Words + 1);
    for (int s = 0; s < Sessions; ++s)
        for (int w = 0; w < Words; ++w) {
            std::string word = "s" + std::to_string(s) + "w" + std::to_string(w);
            EXPECT_TRUE(FindWord(d.Data().aliases, Word(word)).found) << word;
        }
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Savers killed at random moments never leave a file that is not whole,
// and what they leave behind goes at the next save.
TEST_F(ShellDictionaryTest, SaversKilledAtAnyMomentLeaveAWholeFile) {
    constexpr int Sessions = 4, Rounds = 15;
    // The seed fixes the lengths of the rounds, but where a saver is when it is killed still
    // depends on the scheduler.
    std::mt19937 random(25);
    fs::path path = folder_ / "words.zu";
    int reads = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<pid_t> children;
        for (int s = 0; s < Sessions; ++s) {
            pid_t child = fork();
            if (child == 0) {
                ShellDictionary d = OpenAt("words.zu");
                LoadDictionary(d.Files(), d.Data());
                // Has no end: the child saves until it is killed, so that the signal often falls
                // within a save.
                for (int w = 0;; ++w) {
                    // The numbers start again after 40, so a session adds at most 40 words in a
                    // round and the file stays small enough to be saved often.
                    std::string word = "r" + std::to_string(round) + "s" + std::to_string(s) + "w" + std::to_string(w % 40);
                    Relate(d.Data().aliases, Word("ls"), Word(word), 0);
                    SaveDictionary(d.Files(), d.Data());
                }
            }
            children.push_back(child);
        }
        // Each round lasts from 5 to 44 milliseconds.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + random() % 40);
        bool whole = true;
        while (whole && std::chrono::steady_clock::now() < until) {
            if (!fs::exists(path)) continue;
            // Read takes no lock, so a dictionary written in place would be caught half finished.
            // This passes only if each new version appears all at once.
            std::string bytes = Read(path);
            Dictionary read;
            // Set by hand because the parser is called directly here, without a ShellDictionary;
            // case has to count as it does in the shell's words.
            read.aliases.matching = WordMatching::ExactCase;
            try {
                ParseDictionary(bytes, read);
                // Parsing without an error is not enough: the result must also account for the
                // bytes that were read.
                whole = ReadsBackWhole(read, bytes);
            } catch (const RuntimeError&) {
                whole = false;
            }
            ++reads;
        }
        // All are killed before any is waited for, so none has long to save alone. The waiting
        // comes before the check, which may leave the test at once, so that no child outlives it.
        for (pid_t child : children) kill(child, SIGKILL);
        for (pid_t child : children) waitpid(child, nullptr, 0);
        ASSERT_TRUE(whole) << "read " << reads << " of round " << round;
        ShellDictionary d = OpenAt("words.zu");
        LoadResult loaded = LoadDictionary(d.Files(), d.Data());
        if (fs::exists(path)) {
            // The dead savers must not leave a lock or half a file behind that stops the next
            // session from loading.
            ASSERT_EQ(loaded.outcome, LoadOutcome::Read);
            ASSERT_TRUE(loaded.keptAside.Empty()) << "round " << round;
        }
    }
    ShellDictionary d = OpenAt("words.zu");
    LoadDictionary(d.Files(), d.Data());
    ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    // The save just made has to clear away the temporary files of the killed savers.
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    // Without a single read the rounds would have proved nothing.
    EXPECT_GT(reads, 0);
}

// The file keeps one line per history slot: a command of several rows
// handed to the shell does not break it into lines that shift the rest.
TEST_F(ShellDictionaryTest, ACommandOfSeveralRowsLeavesTheFileWhole) {
    ShellDictionary d = OpenAt("words.zu");
    LoadDictionary(d.Files(), d.Data());
    MacroTexts macros;
    ShellCorrection correction(d, macros, "bash", false);
    correction.Remember("for i in 1 2; do\necho $i\ndone");
    correction.Remember("echo one");
    ASSERT_TRUE(SaveDictionary(d.Files(), d.Data()));
    ShellDictionary again = OpenAt("words.zu");
    LoadResult loaded = LoadDictionary(again.Files(), again.Data());
    // If the load did find damage, the message shows the bytes that were kept aside.
    EXPECT_TRUE(loaded.keptAside.Empty()) << Read(folder_ / "words.zu.damaged");
    // Of the command of several rows only the first is stored, so the next command still falls in
    // slot 2.
    EXPECT_EQ(again.Data().history.Slot(1).View(), "for i in 1 2; do");
    EXPECT_EQ(again.Data().history.Slot(2).View(), "echo one");
}

// A save waits for another session's, but one that never lets go (stopped
// in the middle) fails this save instead of holding zu; the file stays.
TEST_F(ShellDictionaryTest, ASaveDoesNotWaitForEverForAnother) {
    ShellDictionary d = OpenAt("words.zu");
    LoadDictionary(d.Files(), d.Data());
    const std::string bytes = Read(folder_ / "words.zu");
    Relate(d.Data().aliases, Word("git"), Word("gti"), 0);
    // The lock is taken on the folder, not on the dictionary. It is opened before the fork so that
    // the child inherits the descriptor.
    int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    pid_t holder = fork();
    if (holder == 0) {
        flock(folder, LOCK_EX);
        pause();
        _exit(0);
    }
    // A flock lasts as long as any copy of its descriptor is open. With the parent's copy closed,
    // the lock hangs on the child alone and ends with it.
    close(folder);
    while (true) {  // until the holder has it
        // Opened afresh each time, since a lock conflicts only between separate opens. Should the
        // probe get the lock before the holder does, closing it lets go again.
        int probe = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        bool taken = flock(probe, LOCK_EX | LOCK_NB) != 0;
        close(probe);
        if (taken) break;
    }
    // Has to come back with false by itself: the holder sleeps and will not release the lock.
    bool saved = SaveDictionary(d.Files(), d.Data());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(folder_ / "words.zu"), bytes);
    // The holder's death freed the lock, so the same save now succeeds. The failed attempt has not
    // spoiled the data in memory.
    EXPECT_TRUE(SaveDictionary(d.Files(), d.Data()));
}

TEST_F(ShellDictionaryTest, NamesAloneAreInTheDictionarysFolder) {
    ShellDictionary d = OpenAt("words.zu");
    // Resolve is reached through the derived type, so this cast holds only while the dictionary's
    // files are a FolderFiles.
    FolderFiles& files = static_cast<FolderFiles&>(d.Files());
    EXPECT_EQ(files.Resolve("other.zu"), (folder_ / "other.zu").string());
    // A name with a slash is a path already and stays as it is, relative to the working directory.
    EXPECT_EQ(files.Resolve("sub/other.zu"), "sub/other.zu");
    EXPECT_EQ(d.Path(), (folder_ / "words.zu").string());
    std::string error;
    // The name has 30 characters. The limit is on the name alone: the full path of words.zu is
    // longer than 24 and opens all the same.
    EXPECT_FALSE(ShellDictionary::Open((folder_ / "a-name-longer-than-24-bytes.zu").string(), error));
    EXPECT_NE(error.find("1 to 24 characters"), std::string::npos) << error;
}

}  // namespace
}  // namespace zu::shell
