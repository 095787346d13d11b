// Saves that are cut short or cannot be written never cost the dictionary:
// zu killed at random moments while it saves over and over, and saves that
// meet a file-size limit, a folder in the way or a read-only drive folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/SoakModel.hpp"
#include "e2e/ZuChild.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;
using soak::FormatModel;

constexpr const char* MainName = "DEFAULT.ZU";
constexpr const char* BackupName = "DEFAULT.ZU~";
constexpr const char* TemporaryName = "DEFAULT.ZU$";
constexpr int SaveRounds = 60;
constexpr int KillRuns = 200;
constexpr int KillRunsSanitized = 20;
// Every so many kills, zu itself starts on what was left; after each kill
// that left the old file under the backup name alone, too.
constexpr int ReloadEvery = 10;

soak::ModelDictionary LargeDictionary() { return soak::SampleDictionary(120, 127); }

int KillRunCount() {
    const char* runs = std::getenv("ZU_SOAK_KILLS");
    if (runs != nullptr && *runs != '\0') return std::atoi(runs);
    return SanitizedBuild() ? KillRunsSanitized : KillRuns;
}

// Each round changes Epsilon and saves, so that every save writes other bytes.
std::string SavingScript() {
    std::string script;
    for (int i = 0; i < SaveRounds; ++i)
        script += "zu:epsilon = " + std::to_string(1 + i % 9) + "{Enter}zu:save{Enter}\n";
    return script;
}

// The file before the first save and after each save of the script, in order.
std::vector<std::string> WholeStates() {
    std::vector<std::string> states{FormatModel(LargeDictionary())};
    soak::SessionModel model({{MainName, LargeDictionary()}});
    for (int i = 0; i < SaveRounds; ++i) {
        model.Submit("zu:epsilon = " + std::to_string(1 + i % 9));
        model.Submit("zu:save");
        states.push_back(FormatModel(model.Files().at(MainName)));
    }
    return states;
}

struct Leftovers {
    bool main, backup, temporary;
};

bool Exists(const fs::path& root, const char* name) { return fs::exists(HostFileFor(root, name)); }

Leftovers Look(const fs::path& root) {
    return {Exists(root, MainName), Exists(root, BackupName), Exists(root, TemporaryName)};
}

// What a load finds: the file itself, or the old one a save had set aside.
std::string FileALoadFinds(const fs::path& root) {
    if (Exists(root, MainName)) return ReadHostFile(HostFileFor(root, MainName));
    if (Exists(root, BackupName)) return ReadHostFile(HostFileFor(root, BackupName));
    return {};
}

TEST(SaveFaultTest, KillsDuringSavesLeaveAWholeDictionary) {
    const std::vector<std::string> inOrder = WholeStates();
    const std::set<std::string> states(inOrder.begin(), inOrder.end());
    ASSERT_EQ(states.size(), static_cast<std::size_t>(SaveRounds) + 1);
    test::TempFolder scripts;
    fs::path script = scripts.path / "saves.keys";
    WriteHostFile(script, SavingScript());

    // A whole run shows how long the saving lasts and where it ends.
    test::TempFolder calibration;
    WriteHostFile(calibration.path / MainName, FormatModel(LargeDictionary()));
    ChildResult whole = RunChild(ZuWithScriptFile(calibration.path, script));
    ASSERT_EQ(whole.exitCode, 0) << whole.Describe() << whole.err;
    ASSERT_EQ(ReadHostFile(HostFileFor(calibration.path, MainName)), inOrder.back());
    auto span = std::chrono::microseconds(static_cast<long>(whole.seconds * 1e6));

    std::map<std::string, int> seen;
    std::uint64_t random = 0x5EED;
    const int runs = KillRunCount();
    for (int run = 0; run < runs; ++run) {
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        test::TempFolder root;
        WriteHostFile(root.path / MainName, FormatModel(LargeDictionary()));
        ChildRun child = ZuWithScriptFile(root.path, script);
        child.killAfter = std::chrono::microseconds((random >> 33) % static_cast<std::uint64_t>(span.count() + 1));
        ChildResult killed = RunChild(child);
        ASSERT_FALSE(killed.timedOut);

        Leftovers left = Look(root.path);
        std::string found = FileALoadFinds(root.path);
        ASSERT_FALSE(found.empty()) << "run " << run << ": no dictionary left after a kill at "
                                    << child.killAfter->count() << " us";
        ASSERT_TRUE(states.count(found)) << "run " << run << ": a partial dictionary after a kill at "
                                         << child.killAfter->count() << " us (" << found.size() << " bytes)";
        ++seen[!left.main       ? "between the renames"
               : left.temporary ? "while the new file was written"
                                : "between saves"];

        // zu itself must find the old file where a kill between the renames left it.
        if (run % ReloadEvery == 0 || !left.main) {
            ZuResult reload = RunZuHeadless(root.path, "exit{Enter}");
            EXPECT_EQ(reload.End(), "-- exited 0");
            EXPECT_NE(RowOf(reload, "Using \"Default.ZU\" for dictionary file."), 0) << "run " << run << "\n"
                                                                                     << reload.out;
            EXPECT_NE(RowOf(reload, "240 words out of 255 possible words have been used."), 0) << "run " << run;
        }
    }
    for (const auto& [when, count] : seen) std::cout << "[ kills    ] " << when << ": " << count << "\n";
    // Half the kills or so land inside a save; a few runs may all miss.
    if (runs >= KillRuns) {
        EXPECT_GT(seen["while the new file was written"] + seen["between the renames"], runs / 10)
            << "hardly any kill landed inside a save; the test proved little";
    }
}

constexpr const char* Failure = "ZU: Unable to save your dictionary to \"C:\\Default.ZU\".";
constexpr const char* TwoFailingSaves = "zu:epsilon = 7{Enter}zu:save{Enter}exit{Enter}";

int Occurrences(const ZuResult& r, std::string_view text) {
    int n = 0;
    for (const auto& row : r.Rows()) n += row.find(text) != std::string::npos;
    return n;
}

// SAVE and EXIT both fail; each says so and the old file stays as it was.
void ExpectOldFileKept(const fs::path& root, const ZuResult& r, const std::string& old) {
    EXPECT_EQ(r.End(), "-- exited 0") << r.out << r.err;
    EXPECT_EQ(Occurrences(r, Failure), 2) << r.out;
    EXPECT_EQ(ReadHostFile(HostFileFor(root, MainName)), old);
}

ChildRun HeadlessKeys(const fs::path& root, std::string_view keys) {
    ChildRun run;
    run.command = {ZuBinary().string(), "--root", root.string(), "--keys", std::string(keys)};
    return run;
}

TEST(SaveFaultTest, FileSizeLimitLeavesTheOldFileWhole) {
    test::TempFolder root;
    std::string old = FormatModel(LargeDictionary());
    WriteHostFile(root.path / MainName, old);
    ChildRun run = HeadlessKeys(root.path, TwoFailingSaves);
    run.fileSizeLimit = old.size() / 2;
    ExpectOldFileKept(root.path, RunChild(run).Report(), old);
    EXPECT_FALSE(Exists(root.path, TemporaryName));
    EXPECT_FALSE(Exists(root.path, BackupName));
}

TEST(SaveFaultTest, FolderInTheWayOfASaveLeavesTheOldFileWhole) {
    for (const char* blocked : {TemporaryName, BackupName}) {
        SCOPED_TRACE(blocked);
        test::TempFolder root;
        std::string old = FormatModel(LargeDictionary());
        WriteHostFile(root.path / MainName, old);
        fs::create_directory(root.path / blocked);
        ExpectOldFileKept(root.path, RunChild(HeadlessKeys(root.path, TwoFailingSaves)).Report(), old);
        EXPECT_TRUE(fs::is_directory(root.path / blocked));
        for (const char* other : {TemporaryName, BackupName}) {
            if (other != std::string_view(blocked)) {
                EXPECT_FALSE(Exists(root.path, other)) << other;
            }
        }
    }
}

// Root writes into a read-only folder all the same: as root, zu runs as
// another user, for whom the folder is read-only too.
TEST(SaveFaultTest, ReadOnlyFolderLeavesTheOldFileWhole) {
    test::TempFolder root;
    std::string old = FormatModel(LargeDictionary());
    WriteHostFile(root.path / MainName, old);
    fs::permissions(root.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    ChildRun run = HeadlessKeys(root.path, TwoFailingSaves);
    if (geteuid() == 0) run.user = 65534;
    ZuResult r = RunChild(run).Report();
    fs::permissions(root.path, fs::perms::owner_all);
    ExpectOldFileKept(root.path, r, old);
}

}  // namespace
}  // namespace zu::e2e
