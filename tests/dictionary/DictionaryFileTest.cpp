/*
 * Runs loads and saves of the dictionary against a test machine whose drive C: is a folder on the
 * host, then checks the bytes on disk, the names left there and the messages on screen. A load
 * reads the named file, falls back to the home directory or to a backup, or creates defaults, and
 * the dictionary keeps track of where it belongs. A save writes a temporary file beside the target
 * and renames it into place, so the old content survives a failure. Tests that read and then save
 * pass the same dictionary, or a copy of it, to both steps, since the save depends on what the
 * load left in it. A recording wrapper around the DOS files checks the order of commits and
 * renames.
 */
#include "dictionary/DictionaryFile.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "TableText.hpp"
#include "dictionary/DictionaryPaths.hpp"
#include "resident/DosDictionaryFiles.hpp"
#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"
#include "meta/DictionaryReports.hpp"
#include "text/TextHelpers.hpp"

namespace zu {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::MakeTable;

// Folds case with the program's own UpperCaseChar. The byte is passed as unsigned because a char
// above 127 may be negative.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(UpperCaseChar(static_cast<std::uint8_t>(c)));
    return s;
}

// Fills a buffer of the largest size a dictionary may take, then cuts it to the length returned.
// Expected bytes come from the program's own formatter, so a match shows that the file holds this
// dictionary, not that the format itself is right.
std::string Format(const Dictionary& d) {
    std::string out(MaxDictionaryBytes, '\0');
    out.resize(FormatDictionary(d, out.data(), out.size()));
    return out;
}

class DictionaryFile : public ::testing::Test {
protected:
    // Home is the root, which is also the current directory at the start, so a plain name means
    // the same file both ways until a test changes one of them.
    DictionaryFile() {
        dictionary.DictionaryName = std::string_view("Default.ZU");
        dictionary.HomeDirectory = std::string_view("C:\\");
    }

    // Host names are matched without regard to case, as DOS matches them.
    fs::path Find(const fs::path& folder, const std::string& name) const {
        for (const auto& entry : fs::directory_iterator(folder))
            if (Upper(entry.path().filename().string()) == Upper(name)) return entry.path();
        // An empty path stands for no match; Read tests for it before opening.
        return {};
    }
    // A missing file gives a marker text instead of an error, so a failed comparison shows which
    // name was absent. Binary mode keeps the CR LF pairs as they are on disk.
    std::string Read(const std::string& name, const fs::path& folder = {}) const {
        fs::path found = Find(folder.empty() ? machine.root() : folder, name);
        if (found.empty()) return "<missing " + name + ">";
        std::ifstream in(found, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The name is used exactly as spelled, unlike in Read. On a host that tells case apart,
    // DEFAULT.ZU and Default.ZU would be two files.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(machine.root() / name, std::ios::binary) << bytes;
    }
    // Lists folders as well as files, in upper case. Comparing the whole set is what reveals a
    // temporary or backup file left behind.
    std::set<std::string> Names(const fs::path& folder = {}) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? machine.root() : folder))
            names.insert(Upper(entry.path().filename().string()));
        return names;
    }
    // Copies the fixture's dictionary as it is now, with its name and home, so a test must set
    // those before the call. Other tests lean on the values: Epsilon 4 differs from the default 3,
    // which tells a file that was read from one created with defaults, and the four aliases give
    // the count that the damaged file test alters.
    Dictionary Learnt() const {
        Dictionary d = dictionary;
        d.Epsilon = 4;
        SetDefaultMacros(d.macros);
        d.macros.Macro(2) = std::string_view("copy a: b: ");
        d.aliases = MakeTable({{"abcdefghijklmnopqrstuvwx", 3, 0}, {"CPY", 1, 3}, {"go home", 0, 0}, {"GOHOM", 5, 3}});
        d.history.Slot(1) = std::string_view("dir");
        d.history.head = 2;
        return d;
    }

    test::TestMachine machine;
    PcConsole console{machine.platform()};
    DosDictionaryFiles files{machine.platform()};
    Dictionary dictionary;
};

TEST_F(DictionaryFile, MissingFileIsCreatedWithDefaultsAndTheHistoryKept) {
    // Epsilon and the alias must give way to the defaults, while the history belongs to the
    // session and must survive them.
    dictionary.Epsilon = 9;
    dictionary.aliases = MakeTable({{"OLD", 0, 0}});
    dictionary.history.Slot(3) = std::string_view("kept");
    dictionary.history.head = 4;
    LoadAndReport(console, files, dictionary);

    EXPECT_EQ(machine.Row(1), "Dictionary not found, but created.  New words will be stored in \"Default.ZU\"");
    EXPECT_EQ(machine.Row(2), "");
    // Row 3, because the message is followed by an empty line.
    EXPECT_EQ(machine.CursorRow(), 3);
    EXPECT_EQ(machine.CursorColumn(), 1);
    EXPECT_EQ(dictionary.Epsilon, 3);
    EXPECT_EQ(dictionary.aliases.count, 0);
    EXPECT_EQ(dictionary.macros.Macro(8), std::string_view("Chdir \\"));
    EXPECT_EQ(dictionary.history.Slot(3), std::string_view("kept"));
    EXPECT_EQ(dictionary.history.head, 4);
    // The defaults reach the disk during the load itself, without waiting for a save.
    EXPECT_EQ(Read("Default.ZU"), Format(dictionary));
    EXPECT_EQ(Names(), std::set<std::string>{"DEFAULT.ZU"});
}

TEST_F(DictionaryFile, AnEmptyNameIsCreatedWithoutTheNotFoundMessage) {
    dictionary.DictionaryName.Clear();
    LoadAndReport(console, files, dictionary);
    // With no name the path is just the home directory, which cannot be created as a file. The
    // load reports that and still leaves the defaults in force.
    EXPECT_EQ(machine.Row(1), "ZU: Unable to save your dictionary to \"C:\\\".");
    EXPECT_EQ(dictionary.Epsilon, 3);
}

TEST_F(DictionaryFile, LoadSaysWhichFileItUsesAndReadsIt) {
    Dictionary learnt = Learnt();
    Write("DEFAULT.ZU", Format(learnt));
    LoadAndReport(console, files, dictionary);
    // The message spells the name as the dictionary has it, not as the disk does.
    EXPECT_EQ(machine.Row(1), "Using \"Default.ZU\" for dictionary file.");
    EXPECT_EQ(machine.CursorRow(), 2);
    EXPECT_EQ(Format(dictionary), Format(learnt));
}

TEST_F(DictionaryFile, SaveAndLoadGiveTheSameDictionary) {
    Dictionary learnt = Learnt();
    ASSERT_TRUE(SaveAndReport(console, files, learnt));
    LoadAndReport(console, files, dictionary);
    EXPECT_EQ(Describe(dictionary.aliases), Describe(learnt.aliases));
    EXPECT_EQ(Format(dictionary), Format(learnt));
}

TEST_F(DictionaryFile, MalformedFileEndsWithError106AndClosesIt) {
    Write("BAD.ZU", "3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nmany\r\n");
    dictionary.DictionaryName = std::string_view("BAD.ZU");
    // More loads than DOS has handles: a handle kept open would show.
    for (int load = 1; load <= 25; ++load) {
        try {
            LoadAndReport(console, files, dictionary);
            ADD_FAILURE() << "no error at load " << load;
            return;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, 106);
            EXPECT_EQ(e.place, std::string_view("LoadDictionary line 12"));
        }
    }
}

TEST_F(DictionaryFile, SaveGoesHomeUnlessTheNameHasItsOwnPlace) {
    fs::create_directories(machine.root() / "HOME");
    fs::create_directories(machine.root() / "OTHER");
    dictionary.HomeDirectory = std::string_view("C:\\HOME\\");
    // A bare name goes home. A drive, a leading backslash or both give the name its own place,
    // which home must not override.
    struct Case {
        const char* name;
        const char* folder;
        const char* file;
    } cases[] = {
        {"MY.ZU", "HOME", "MY.ZU"},
        {"C:\\OTHER\\X.ZU", "OTHER", "X.ZU"},
        {"\\OTHER\\Y.ZU", "OTHER", "Y.ZU"},
        {"C:Z.ZU", "", "Z.ZU"},  // the current directory of C:, the root here
    };
    for (const Case& c : cases) {
        dictionary.DictionaryName = std::string_view(c.name);
        EXPECT_TRUE(SaveAndReport(console, files, dictionary)) << c.name;
        EXPECT_EQ(Read(c.file, machine.root() / c.folder), Format(dictionary)) << c.name;
    }
    // The exact sets show that the three names with a place of their own left nothing in HOME.
    EXPECT_EQ(Names(machine.root() / "HOME"), std::set<std::string>{"MY.ZU"});
    EXPECT_EQ(Names(machine.root() / "OTHER"), (std::set<std::string>{"X.ZU", "Y.ZU"}));
}

TEST_F(DictionaryFile, TheDeepestHomeDirectoryIsUsedWhole) {
    // The longest directory DOS keeps: 63 characters.
    std::string folders = "AAAAAAAA.AAA\\BBBBBBBB.BBB\\CCCCCCCC.CCC\\DDDDDDDD.DDD\\EEEEEEEE.EE";
    ASSERT_EQ(folders.size(), 63u);
    std::string hostFolders = folders;
    std::replace(hostFolders.begin(), hostFolders.end(), '\\', '/');
    fs::create_directories(machine.root() / hostFolders);
    dictionary.HomeDirectory = std::string_view("C:\\" + folders + "\\");
    // "C:\" is 3, the folders 63 and the closing backslash 1, which makes 67. Were the name cut at
    // a smaller limit, the save would go to another folder or fail.
    ASSERT_EQ(dictionary.HomeDirectory.Length(), 67u);
    EXPECT_TRUE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(Read("Default.ZU", machine.root() / hostFolders), Format(dictionary));
}

TEST_F(DictionaryFile, SaveReplacesTheOldFileAndLeavesNothingBeside) {
    // The old file is longer than the new one, so a tail left over from it would show in the
    // comparison. The stale backup must not block the save or outlive it.
    Write("DEFAULT.ZU", std::string(20000, 'o'));
    Write("DEFAULT.ZU~", "stale backup");
    Dictionary learnt = Learnt();
    ASSERT_TRUE(SaveAndReport(console, files, learnt));
    EXPECT_EQ(Read("Default.ZU"), Format(learnt));
    EXPECT_EQ(Names(), std::set<std::string>{"DEFAULT.ZU"});
    // A save that succeeds prints nothing.
    EXPECT_EQ(machine.Row(1), "");
}

TEST_F(DictionaryFile, SaveKeepsTheNameAsTheDiskSpellsIt) {
    Write("other.zu", "3\r\n");
    dictionary.DictionaryName = std::string_view("OTHER.ZU");  // as SWITCH hands it over
    // Learnt copies the fixture's dictionary, so it carries the name set just above.
    ASSERT_TRUE(SaveAndReport(console, files, Learnt()));
    std::set<std::string> exact;
    // Names would hide the point of this test by turning everything to upper case, so the host
    // spelling is collected here.
    for (const auto& entry : fs::directory_iterator(machine.root())) exact.insert(entry.path().filename().string());
    EXPECT_EQ(exact, std::set<std::string>{"other.zu"});
}

TEST_F(DictionaryFile, FailedSaveLeavesTheOldFileWholeAndSaysSo) {
    std::string old = Format(Learnt());
    Write("DEFAULT.ZU", old);
    // A folder under the temporary name makes creating the new file fail, and that comes before
    // the old file is touched.
    fs::create_directories(machine.root() / "DEFAULT.ZU$");  // the new file cannot be written
    EXPECT_FALSE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(Read("Default.ZU"), old);
    EXPECT_EQ(machine.Row(1), "ZU: Unable to save your dictionary to \"C:\\Default.ZU\".");
    EXPECT_EQ(machine.CursorRow(), 2);
    EXPECT_EQ(Names(), (std::set<std::string>{"DEFAULT.ZU", "DEFAULT.ZU$"}));

    // Here the folder itself is absent. The message gives the whole path, so the user can see
    // which home was tried.
    dictionary.HomeDirectory = std::string_view("C:\\NOWHERE\\");
    EXPECT_FALSE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(machine.Row(2), "ZU: Unable to save your dictionary to \"C:\\NOWHERE\\Default.ZU\".");
}

TEST_F(DictionaryFile, LoadFallsBackToTheOldFileOfAnInterruptedSave) {
    Dictionary learnt = Learnt();
    Write("DEFAULT.ZU~", Format(learnt));
    // The file ending in $ may be cut short at any byte, so the load must take the old file ending
    // in ~ instead. The next save then clears both away.
    Write("DEFAULT.ZU$", "3\r\npartial");
    LoadAndReport(console, files, dictionary);
    EXPECT_EQ(machine.Row(1), "Using \"Default.ZU\" for dictionary file.");
    EXPECT_EQ(Format(dictionary), Format(learnt));
    ASSERT_TRUE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(Names(), std::set<std::string>{"DEFAULT.ZU"});
}

// After a change of directory a relative name is not found where the user
// now is, but saves go home: the file there is the one to read, never one to
// overwrite with the defaults.
TEST_F(DictionaryFile, ANameMissingHereIsReadFromWhereItIsSaved) {
    fs::create_directories(machine.root() / "HOME");
    dictionary.HomeDirectory = std::string_view("C:\\HOME\\");
    Dictionary learnt = Learnt();
    std::string saved = Format(learnt);
    std::ofstream(machine.root() / "HOME" / "DEFAULT.ZU", std::ios::binary) << saved;
    LoadAndReport(console, files, dictionary);
    EXPECT_EQ(machine.Row(1), "Using \"Default.ZU\" for dictionary file.");
    EXPECT_EQ(Format(dictionary), saved);
    EXPECT_EQ(Read("Default.ZU", machine.root() / "HOME"), saved);
    // No file appears in the root, the current directory: the load neither created defaults there
    // nor copied the home file to it.
    EXPECT_EQ(Names(), std::set<std::string>{"HOME"});

    // An interrupted save there left the old file under its backup name.
    fs::rename(Find(machine.root() / "HOME", "DEFAULT.ZU"), machine.root() / "HOME" / "DEFAULT.ZU~");
    // A blank dictionary given only name and home, so content that matches can only have come from
    // the backup file.
    Dictionary again;
    again.DictionaryName = dictionary.DictionaryName;
    again.HomeDirectory = dictionary.HomeDirectory;
    LoadAndReport(console, files, again);
    EXPECT_EQ(Format(again), saved);
}

// The user changes directory with DOS, as the interpreter's CD does.
void ChangeDirectory(const platform::Platform& p, std::string_view path) {
    FarPtr buffer = p.Data(platform::Platform::PathBuffer);
    // DOS takes a path from its own memory, ended by a zero byte. The loop runs one step past the
    // text to write that zero.
    for (std::size_t i = 0; i <= path.size(); ++i)
        p.Bus().Write8(buffer.Plus(static_cast<std::uint16_t>(i)),
                       i < path.size() ? static_cast<std::uint8_t>(path[i]) : 0);
    Registers r = p.Call(pc::dos_function::ChangeDirectory);
    r.dx = buffer.offset;
    p.Interrupt(pc::DosInterrupt, r);
    // DOS reports failure in the carry flag. An ASSERT in a helper leaves only the helper, so the
    // calling test goes on, still in its old directory.
    ASSERT_FALSE(r.cf()) << path;
}

// Read in a folder other than home, the dictionary goes back to that file,
// wherever the user is when it is saved, and SAVE names it whole.
TEST_F(DictionaryFile, ADictionaryReadElsewhereIsSavedWhereItWasRead) {
    fs::create_directories(machine.root() / "SUB");
    std::ofstream(machine.root() / "SUB" / "SUBDICT.ZU", std::ios::binary) << Format(Learnt());
    ChangeDirectory(machine.platform(), "\\SUB");
    dictionary.DictionaryName = std::string_view("SUBDICT.ZU");
    LoadAndReport(console, files, dictionary);
    // 4 comes from the file; the defaults would give 3. The test stops here if the file was not
    // read, since the rest would then prove nothing.
    ASSERT_EQ(dictionary.Epsilon, 4);
    // From the root the bare name would lead to C:\SUBDICT.ZU, so the save below has to rely on
    // the place kept by the load.
    ChangeDirectory(machine.platform(), "\\");
    dictionary.Epsilon = 9;
    ASSERT_TRUE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(Read("SUBDICT.ZU", machine.root() / "SUB"), Format(dictionary));
    EXPECT_EQ(Names(), std::set<std::string>{"SUB"});
    EXPECT_EQ(Names(machine.root() / "SUB"), std::set<std::string>{"SUBDICT.ZU"});
    EXPECT_EQ(SaveName(dictionary), std::string_view("C:\\SUB\\SUBDICT.ZU"));
}

// Not found where the user is nor at home, it is created at home and stays there.
TEST_F(DictionaryFile, ADictionaryCreatedIsSavedWhereItWasCreated) {
    fs::create_directories(machine.root() / "SUB");
    ChangeDirectory(machine.platform(), "\\SUB");
    dictionary.DictionaryName = std::string_view("NEW.ZU");
    LoadAndReport(console, files, dictionary);
    // A value that the creating load did not write, so the comparison shows the work of the second
    // save.
    dictionary.Epsilon = 9;
    ASSERT_TRUE(SaveAndReport(console, files, dictionary));
    EXPECT_EQ(Read("NEW.ZU"), Format(dictionary));
    EXPECT_TRUE(Names(machine.root() / "SUB").empty());
    // The place is home, so the bare name is enough; a dictionary read elsewhere is named with its
    // whole path.
    EXPECT_EQ(SaveName(dictionary), std::string_view("NEW.ZU"));
}

// The DOS files, with each call that a save makes written down.
class RecordedFiles final : public DictionaryFiles {
public:
    // Keeps only a reference, so the wrapped files must outlive this object.
    explicit RecordedFiles(DictionaryFiles& dos) : dos_(dos) {}
    // Entries read "open PATH =HANDLE", "commit HANDLE" or "rename FROM TO", with " failed" at the
    // end of a refused call. IndexOf and HandleOf depend on these forms, so a change here must be
    // made there too.
    std::vector<std::string> calls;

    FileResult Open(std::string_view path) override { return Note("open", path, dos_.Open(path)); }
    FileResult Create(std::string_view path) override { return Note("create", path, dos_.Create(path)); }
    // Reads, writes, deletes and true names pass through unrecorded; the order checks look only at
    // creating, opening, committing, closing and renaming.
    FileResult Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) override {
        return dos_.Read(handle, dest, count);
    }
    FileResult Write(std::uint16_t handle, std::string_view bytes) override { return dos_.Write(handle, bytes); }
    // The real call is an argument of Note, so it is done before the entry is added and the list
    // follows the order in which the calls ran.
    bool Close(std::uint16_t handle) override { return Note("close " + std::to_string(handle), dos_.Close(handle)); }
    bool Commit(std::uint16_t handle) override { return Note("commit " + std::to_string(handle), dos_.Commit(handle)); }
    bool Delete(std::string_view path) override { return dos_.Delete(path); }
    bool Rename(std::string_view from, std::string_view to) override {
        return Note("rename " + std::string(from) + " " + std::string(to), dos_.Rename(from, to));
    }
    bool TrueName(std::string_view path, BoundedString<127>& full) override { return dos_.TrueName(path, full); }

private:
    FileResult Note(const char* what, std::string_view path, FileResult r) {
        // On success the value is the new handle, which later commit and close entries repeat.
        calls.push_back(std::string(what) + " " + std::string(path) +
                        (r.ok ? " =" + std::to_string(r.value) : " failed"));
        return r;
    }
    bool Note(std::string what, bool ok) {
        calls.push_back(what + (ok ? "" : " failed"));
        return ok;
    }
    DictionaryFiles& dos_;
};

// Where the first call that begins so comes, from a place on; the end when none does.
std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& start, std::size_t from = 0) {
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].rfind(start, 0) == 0) return i;
    // A missing entry compares greater than every index found, so EXPECT_LT fails for it without a
    // separate check.
    return calls.size();
}

// "create C:\X.ZU$ =5" gives "5". Pass only an entry of a successful open or create: a text
// without "=" comes back whole.
std::string HandleOf(const std::string& opened) { return opened.substr(opened.find('=') + 1); }

// A power loss after a save finds the new file whole under the name: it is
// committed before it takes the name, and the folder once it has.
TEST_F(DictionaryFile, SaveCommitsTheNewFileAndThenItsName) {
    for (bool hadOld : {false, true}) {
        SCOPED_TRACE(hadOld ? "over an old file" : "a new file");
        test::TestMachine pc;
        DosDictionaryFiles dos{pc.platform()};
        RecordedFiles recorded{dos};
        if (hadOld) std::ofstream(pc.root() / "DEFAULT.ZU", std::ios::binary) << Format(Learnt());
        ASSERT_TRUE(SaveDictionary(recorded, Learnt()));
        const std::vector<std::string>& calls = recorded.calls;
        SCOPED_TRACE(testing::PrintToString(calls));
        // The " =" at the end picks a create that succeeded, since a refused one ends in "
        // failed".
        std::size_t created = IndexOf(calls, "create C:\\Default.ZU$ =");
        ASSERT_LT(created, calls.size());
        std::string handle = HandleOf(calls[created]);
        // The commit needs the handle, so it has to come while the file is still open. The search
        // starts at the create because DOS may give the same number to files opened earlier.
        EXPECT_LT(IndexOf(calls, "commit " + handle, created), IndexOf(calls, "close " + handle, created));
        std::string name = hadOld ? "C:\\DEFAULT.ZU" : "C:\\Default.ZU";  // as the disk spells it
        std::size_t placed = IndexOf(calls, "rename C:\\Default.ZU$ " + name);
        // DOS does not rename onto a name in use, so a try made while the old file is still there
        // may be refused. Skip to the rename that took effect.
        while (placed < calls.size() && calls[placed].find("failed") != std::string::npos)
            placed = IndexOf(calls, "rename C:\\Default.ZU$ " + name, placed + 1);
        // If no rename succeeded, the search starts at the end and finds nothing, and the ASSERT
        // below stops the test.
        std::size_t reopened = IndexOf(calls, "open " + name + " =", placed);
        ASSERT_LT(reopened, calls.size());
        handle = HandleOf(calls[reopened]);
        // The file is opened again under its final name and committed at once, with no recorded
        // call between the two.
        EXPECT_EQ(IndexOf(calls, "commit " + handle, reopened), reopened + 1);
        EXPECT_LT(IndexOf(calls, "close " + handle, reopened), calls.size());
    }
}

// A dictionary that is a link to a file elsewhere is saved into that file;
// the link stays a link.
TEST_F(DictionaryFile, ALinkedDictionaryIsSavedThroughItsLink) {
    fs::create_directories(machine.root() / "DOTS");
    std::ofstream(machine.root() / "DOTS" / "MINE.ZU", std::ios::binary) << Format(dictionary);
    // The target is relative, so the host resolves it from the folder that holds the link.
    fs::create_symlink("DOTS/MINE.ZU", machine.root() / "DEFAULT.ZU");
    LoadAndReport(console, files, dictionary);
    ASSERT_EQ(machine.Row(1), "Using \"Default.ZU\" for dictionary file.");
    // Taken after the load, so the copy also carries what the load noted about the file's place.
    Dictionary learnt = Learnt();
    ASSERT_TRUE(SaveAndReport(console, files, learnt));
    // Renaming a new file onto DEFAULT.ZU would have replaced the link with a plain file and left
    // MINE.ZU with the old content.
    EXPECT_TRUE(fs::is_symlink(machine.root() / "DEFAULT.ZU"));
    EXPECT_EQ(Read("MINE.ZU", machine.root() / "DOTS"), Format(learnt));
    EXPECT_EQ(Names(), (std::set<std::string>{"DEFAULT.ZU", "DOTS"}));
    EXPECT_EQ(Names(machine.root() / "DOTS"), std::set<std::string>{"MINE.ZU"});
}

// A save there that was cut short left the old file under its backup name only.
TEST_F(DictionaryFile, TheBackupOfAnInterruptedSaveElsewhereIsReadAndReplaced) {
    fs::create_directories(machine.root() / "SUB");
    Dictionary learnt = Learnt();
    std::ofstream(machine.root() / "SUB" / "SUBDICT.ZU~", std::ios::binary) << Format(learnt);
    ChangeDirectory(machine.platform(), "\\SUB");
    dictionary.DictionaryName = std::string_view("SUBDICT.ZU");
    // Only the backup name exists in SUB, yet the load must still note SUB as the dictionary's
    // place, or the save from the root below would go home.
    LoadAndReport(console, files, dictionary);
    EXPECT_EQ(Format(dictionary), Format(learnt));
    ChangeDirectory(machine.platform(), "\\");
    ASSERT_TRUE(SaveAndReport(console, files, dictionary));
    // The save gives the file its proper name again and removes the backup it was read from.
    EXPECT_EQ(Names(machine.root() / "SUB"), std::set<std::string>{"SUBDICT.ZU"});
    EXPECT_EQ(Names(), std::set<std::string>{"SUB"});
}

// A later damaged file takes the next free name: no copy kept earlier is lost.
TEST_F(DictionaryFile, EachDamagedFileKeepsAsideUnderANameOfItsOwn) {
    test::TestMachine pc;
    PcConsole screen{pc.platform()};
    DosDictionaryFiles disk{pc.platform()};
    // The name to look up on disk, then the spelling shown on screen. Only the last character of
    // the extension changes: OLD, OL1, OL2.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"DEFAULT.OLD", "Default.OLD"}, {"DEFAULT.OL1", "Default.OL1"}, {"DEFAULT.OL2", "Default.OL2"}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // 4200, 4201 and 4202: a lone number is no whole dictionary, and a different one in each
        // round shows which copy is which.
        std::string bytes = std::to_string(4200 + i) + "\n";
        std::ofstream(pc.root() / "DEFAULT.ZU", std::ios::binary) << bytes;
        // Each round starts from the untouched fixture, so nothing noted by an earlier load
        // carries over.
        Dictionary d = dictionary;
        LoadAndReport(screen, disk, d);
        std::string told = "ZU: The dictionary was not whole; it is kept as \"C:\\" + kept[i].second + "\".";
        bool shown = false;
        // The screen is shared by the rounds, so the row of the message moves down and is searched
        // for, not fixed.
        for (int row = 0; row < 25; ++row) shown = shown || pc.Row(row) == told;
        EXPECT_TRUE(shown) << told;
        // Puts a whole file under the name; the next round damages it again.
        ASSERT_TRUE(SaveDictionary(disk, d));
    }
    // Checked after the last round, so a later copy written over an earlier one would be caught.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Read(kept[i].first, pc.root()), std::to_string(4200 + i) + "\n") << kept[i].first;
}

// A file that would not be written as it was read is moved aside before
// anything can be saved over it, and the user is told where it is; a whole
// file stays where it is.
TEST_F(DictionaryFile, AFileThatIsNotWholeIsKeptAsideOnce) {
    std::string whole = Format(Learnt());
    std::string countTooLow = whole;
    // Epsilon is also 4, but it opens the file with no line end before it, so this finds the alias
    // count. Adding 2 steps over CR LF; the file then claims one alias and holds four.
    countTooLow.replace(countTooLow.find("\r\n4\r\n") + 2, 1, "1");
    // The extra 100000 bytes are more than one read can ask for, as its count has 16 bits. The
    // Epsilon case puts 1234 where the file's first character, 4, stood.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"a count lower than its entries", countTooLow},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"bytes after the last line", whole + std::string(100000, 'x')},
        {"an Epsilon that wraps", "1234" + whole.substr(1)},
        {"a process number", "12345\n"},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        test::TestMachine pc;
        PcConsole screen{pc.platform()};
        DosDictionaryFiles disk{pc.platform()};
        std::ofstream(pc.root() / "DEFAULT.ZU", std::ios::binary) << bytes;
        Dictionary d = dictionary;
        LoadAndReport(screen, disk, d);
        EXPECT_EQ(pc.Row(2), "ZU: The dictionary was not whole; it is kept as \"C:\\Default.OLD\".");
        // The copy must hold the damaged bytes exactly, before the save and again after it.
        EXPECT_EQ(Read("DEFAULT.OLD", pc.root()), bytes);
        ASSERT_TRUE(SaveDictionary(disk, d));
        EXPECT_EQ(Read("DEFAULT.OLD", pc.root()), bytes);
        EXPECT_EQ(Names(pc.root()), (std::set<std::string>{"DEFAULT.OLD", "DEFAULT.ZU"}));
    }
    // The counterpart: a whole file brings no second message and no .OLD file.
    Write("DEFAULT.ZU", whole);
    LoadAndReport(console, files, dictionary);
    EXPECT_EQ(machine.Row(2), "");
    EXPECT_EQ(Names(), std::set<std::string>{"DEFAULT.ZU"});
}

// What is no file in the dictionary's place is no dictionary: the load does
// not wait for it, and no save replaces it.
TEST_F(DictionaryFile, WhatIsNoFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    // Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so a load that
    // took either for a file would hang. The type given for the link is that of its target,
    // because fs::status follows links.
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         fs::file_type::character},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine pc;
        PcConsole screen{pc.platform()};
        DosDictionaryFiles disk{pc.platform()};
        c.make(pc.root() / "DEFAULT.ZU");
        Dictionary d = dictionary;
        LoadAndReport(screen, disk, d);
        // This comes from the load: finding no dictionary, it tries to create the default one and
        // fails. The direct save below has to fail as well.
        EXPECT_EQ(pc.Row(3), "ZU: Unable to save your dictionary to \"C:\\Default.ZU\".");
        EXPECT_FALSE(SaveDictionary(disk, d));
        // A save that had renamed its file over the FIFO, link or folder would show here as a
        // regular file.
        EXPECT_EQ(fs::status(pc.root() / "DEFAULT.ZU").type(), c.type);
    }
}

TEST(DictionaryPaths, NamesBesideTheFileNeverMeetIt) {
    struct Case {
        const char* path;
        const char* temporary;
        const char* backup;
    } cases[] = {
        {"C:\\Default.ZU", "C:\\Default.ZU$", "C:\\Default.ZU~"},
        {"C:\\DIR.X\\NAME", "C:\\DIR.X\\NAME.ZU$", "C:\\DIR.X\\NAME.ZU~"},
        {"A:WORDS.", "A:WORDS.ZU$", "A:WORDS.ZU~"},
        {"C:\\W.zu$", "C:\\W.ZT$", "C:\\W.ZU~"},
        {"C:\\W.ZU~", "C:\\W.ZU$", "C:\\W.ZB~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemporaryPath(c.path), std::string_view(c.temporary));
        EXPECT_EQ(BackupPath(c.path), std::string_view(c.backup));
    }
}

}  // namespace
}  // namespace zu
