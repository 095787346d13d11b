// Dictionary files that loop, overflow their limits, hold malformed numbers
// or are cut short at any byte never hang or crash zu: it ends the run in
// good time, with the exit code a malformed number calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <thread>

#include "dictionary/DictionaryFile.hpp"
#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/SoakModel.hpp"
#include "e2e/ZuChild.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

// RunWithDictionary gives each zu run this limit, and its callers check Exited() before they look
// at the exit code, so a hang shows up apart from a wrong ending.
constexpr auto Patience = std::chrono::seconds(30);
// Both the exit code to expect and the mark that picks the branch for malformed numbers in
// FaultyFilesNeitherHangNorCrash. The texts "-- exited 106" and "Runtime error 106 at " repeat the
// number by hand, so a change here has to be made there too.
constexpr int MalformedNumberExit = 106;
// Walks the learning paths: translation, the dialog, LEARN, FORGET, LIST, SAVE.
constexpr const char* Exercise =
    "zu:list{Enter}aaa{Enter}{Enter}aaa{Enter}{Enter}bbb x{Enter}ccc{Enter}dir{Enter}"
    "zu:learn ccc = aaa{Enter}zu:learn aaa = ccc{Enter}zu:forget bbb{Enter}aaa{Enter}dir{Enter}"
    "zu:list{Enter}zu:save{Enter}exit{Enter}";

// Each line gets its CR LF, the last one included, so results can be joined end to end without a
// separator.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Ten macro lines, which stand between the Epsilon line and the entry count. The format goes by
// position: with one line missing, the count after them would be taken for a macro.
std::string Macros() {
    return Lines({"A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit"});
}

// The twenty history lines and then the three indexes, tail before head. The indexes are text and
// not numbers so that a case can pass "x" or a value too large for any integer field.
std::string History(const std::string& tail, const std::string& head, const std::string& recall) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text + Lines({tail, head, recall});
}

// Entries are written as link, uses and word. With firstLink 250 the links run 250, 287, 324 and
// on in steps of 37, so from the third entry they point past a table of 300.
std::string ManyEntries(int n, int firstLink) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        char line[64];
        // The widths are minimums: larger numbers widen the line. Even three ints of eleven
        // characters each fit in the 64 bytes.
        std::snprintf(line, sizeof line, "%4d%4d W%04d\r\n", (firstLink + i * 37) % 70000, i * 3, i);
        text += line;
    }
    return text;
}

struct FaultyFile {
    const char* name;
    std::string bytes;
    int exitCode;  // what zu must end with
};

// Each file follows the order Epsilon, macros, entry count, entries, history, and breaks it in one
// respect. Links count entries from 1. In "a ring behind a chain" they go 1, 2, 3, 4 and back to
// 2, so a walk that only watched for its starting entry would go round for ever. The "huge
// numbers" case holds 4294967297, which is 2^32 + 1, and still expects exit code 0: a number out
// of range is not a malformed one, while "3x", "1a" and a lone sign are.
std::vector<FaultyFile> FaultyFiles() {
    return {
        {"two words linking to each other",
         "3\r\n" + Macros() + Lines({"2", "   2   1 AAA", "   1   2 BBB"}) + History("1", "1", "1"), 0},
        {"a word linking to itself", "3\r\n" + Macros() + Lines({"1", "   1   5 AAA"}) + History("1", "1", "1"), 0},
        {"three words in a ring",
         "2\r\n" + Macros() + Lines({"3", "   2   1 AAA", "   3   1 BBB", "   1   9 CCC"}) + History("3", "3", "3"), 0},
        {"a ring behind a chain",
         "1\r\n" + Macros() + Lines({"4", "   2   0 AAA", "   3   0 BBB", "   4   0 CCC", "   2   0 DDD"}) +
             History("1", "1", "1"),
         0},
        {"300 entries with links beyond the table",
         "3\r\n" + Macros() + "300\r\n" + ManyEntries(300, 250) + History("0", "99", "255"), 0},
        // The history lines are read as further entries, and "line" is no number.
        {"an announced count far above the entries",
         "3\r\n" + Macros() + "65535\r\n" + ManyEntries(5, 7) + History("21", "0", "20"), MalformedNumberExit},
        {"a negative count", "3\r\n" + Macros() + "-1\r\n" + ManyEntries(3, 1), 0},
        {"huge numbers",
         "99999999999999999999\r\n" + Macros() + Lines({"2", "4294967297 4294967295 AAA", "-65536 -1 BBB"}) +
             History("4294967296", "-19", "99999"),
         0},
        {"entries out of order and twice",
         "3\r\n" + Macros() + Lines({"4", "   0   1 ZZZ", "   1   2 AAA", "   0   3 zzz", "   3   4 AAA"}) +
             History("1", "1", "1"),
         0},
        {"no file content at all", "", 0},
        {"line ends only", std::string(200, '\r') + std::string(200, '\n'), 0},
        {"letters for Epsilon", "3x\r\n" + Macros(), MalformedNumberExit},
        {"letters for a link", "3\r\n" + Macros() + Lines({"1", " 1a   2 AAA"}) + History("1", "1", "1"),
         MalformedNumberExit},
        {"letters for a history index", "3\r\n" + Macros() + Lines({"0"}) + History("1", "x", "1"),
         MalformedNumberExit},
        {"a sign alone", "-\r\n", MalformedNumberExit},
    };
}

// The dictionary is written before zu starts, because zu reads it at its start. The folder belongs
// to the caller and must outlive the call, as the tests read the saved file from it afterwards.
ChildResult RunWithDictionary(const fs::path& root, const std::string& bytes, const std::string& keys) {
    WriteHostFile(root / "DEFAULT.ZU", bytes);
    ChildRun run;
    run.command = {ZuBinary().string(), "--root", root.string(), "--keys", keys};
    run.patience = Patience;
    return RunChild(run);
}

// A file zu wrote itself must read back to the same bytes.
void ExpectWellFormed(const std::string& bytes) {
    Dictionary d;
    // A fatal failure leaves only this helper; the calling test goes on with its next step.
    ASSERT_NO_THROW(ParseDictionary(bytes, d));
    // FormatDictionary fills a buffer of the caller's and returns the length used. The string
    // therefore starts at the largest size and is cut to that length before the comparison.
    std::string again(MaxDictionaryBytes, '\0');
    again.resize(FormatDictionary(d, again.data(), again.size()));
    EXPECT_TRUE(again == bytes) << "zu wrote a file that does not read back to itself:\n" << bytes;
}

TEST(DictionaryFaultTest, FaultyFilesNeitherHangNorCrash) {
    for (const auto& file : FaultyFiles()) {
        SCOPED_TRACE(file.name);
        test::TempFolder root;
        ChildResult r = RunWithDictionary(root.path, file.bytes, Exercise);
        // A fatal failure here ends the whole test, so the files further down the table are not
        // tried.
        ASSERT_TRUE(r.Exited()) << r.Describe() << "\n" << r.err;
        EXPECT_EQ(r.err, "");
        ZuResult report = r.Report();
        if (file.exitCode == MalformedNumberExit) {
            EXPECT_EQ(r.exitCode, MalformedNumberExit);
            EXPECT_EQ(report.End(), "-- exited 106");
            // RowOf gives 0 when no row holds the text; rows count from 1.
            EXPECT_NE(RowOf(report, "Runtime error 106 at "), 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.exitCode, 0);
        // The answers of the script may be taken by dialogs; either way the run ends.
        EXPECT_TRUE(report.End() == "-- exited 0" || report.End() == "-- running") << report.End();
        std::cout << "[ faulty   ] " << file.name << ": " << report.End() << "\n";
        // Only a run that got as far as EXIT is read back. When a dialog took the answers, SAVE
        // may not have been reached either, and DEFAULT.ZU could still be the faulty input.
        if (report.End() == "-- exited 0") ExpectWellFormed(ReadHostFile(HostFileFor(root.path, "DEFAULT.ZU")));
    }
}

// The first DIR works with a good dictionary; the malformed Epsilon "12z" is met only when the
// switch loads BAD.ZU. The file being left must then already be saved in full.
TEST(DictionaryFaultTest, SwitchToAMalformedFileEndsTheRunInGoodOrder) {
    test::TempFolder root;
    WriteHostFile(root.path / "BAD.ZU", "12z\r\n");
    ChildResult r = RunWithDictionary(root.path, soak::FormatModel(soak::SampleDictionary(3, 20)),
                                      "dir{Enter}zu:switch bad.zu{Enter}dir{Enter}");
    ASSERT_TRUE(r.Exited()) << r.Describe();
    EXPECT_EQ(r.exitCode, MalformedNumberExit);
    EXPECT_EQ(r.Report().End(), "-- exited 106");
    // The switch saved the old dictionary first.
    ExpectWellFormed(ReadHostFile(HostFileFor(root.path, "DEFAULT.ZU")));
}

// Runs the jobs a few at a time; each returns its own failure text.
std::vector<std::string> InParallel(std::size_t jobs, const std::function<std::string(std::size_t)>& job) {
    // One slot for each job, made before the threads start: every worker writes to elements of its
    // own, so no lock is needed. Appending from the workers would be a data race.
    std::vector<std::string> failures(jobs);
    // hardware_concurrency may return 0 when the number is not known; at least two workers run
    // then.
    std::size_t width = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < width; ++w)
        workers.emplace_back([&] {
            // The atomic increment hands each index to one worker only. A worker stops at its
            // first index past the end, so with no jobs all of them stop at once.
            for (std::size_t i; (i = next++) < jobs;) failures[i] = job(i);
        });
    // The workers use locals of this function by reference, so all must be joined before it
    // returns.
    for (auto& worker : workers) worker.join();
    return failures;
}

// A file zu would write: entries with links, long words, a history.
std::string ValidFile() {
    // Setting the variable to anything at all, even an empty value, picks the larger dictionary.
    // The cut test starts zu once for each byte of this file, so its running time grows with the
    // size.
    bool soak = std::getenv("ZU_SOAK_LINES") != nullptr;
    soak::ModelDictionary d = soak::SampleDictionary(soak ? 30 : 3, soak ? 100 : 6);
    // With two digits a cut can fall inside the number: "1" is then what the file holds, and the
    // right Epsilon for that cut.
    d.epsilon = 17;
    d.history.head = d.history.tail = d.history.recall = 7;
    return soak::FormatModel(d);
}

TEST(DictionaryFaultTest, FileCutShortAtAnyByteLoadsWhatItHolds) {
    const std::string whole = ValidFile();
    ExpectWellFormed(whole);
    // Cuts go from 0, an empty file, to one byte short of the whole. The job returns its failure
    // as text, which is reported after the threads have ended.
    auto failures = InParallel(whole.size(), [&](std::size_t cut) -> std::string {
        std::string bytes = whole.substr(0, cut);
        test::TempFolder root;
        ChildResult r = RunWithDictionary(root.path, bytes, "exit{Enter}");
        if (!r.Exited() || r.exitCode != 0 || r.Report().End() != "-- exited 0")
            return "cut at " + std::to_string(cut) + ": " + r.Describe() + " " + r.Report().End() + r.err;
        // What was read is what zu saves again, apart from the line it was given.
        Dictionary expected, saved;
        // The expected content comes from parsing the same cut bytes here, not from the whole
        // file, so a half-read last entry counts as correct if zu kept the same half.
        ParseDictionary(bytes, expected);
        ParseDictionary(ReadHostFile(HostFileFor(root.path, "DEFAULT.ZU")), saved);
        // The counts are compared first: the loop below runs to saved's count and may index both
        // tables only if they are equal.
        bool same = saved.Epsilon == expected.Epsilon && saved.aliases.count == expected.aliases.count;
        for (std::uint16_t i = 1; same && i <= saved.aliases.count; ++i) {
            const auto &a = saved.aliases.Entry(i), &b = expected.aliases.Entry(i);
            same = a.word == b.word && a.uses == b.uses && a.link == b.link;
        }
        for (std::uint8_t n = 1; same && n <= MacroTable::Count; ++n)
            same = saved.macros.Macro(n) == expected.macros.Macro(n);
        return same ? std::string() : "cut at " + std::to_string(cut) + ": the saved file differs from what was read";
    });
    int failed = 0;
    for (const auto& failure : failures) {
        // Only the first ten failures are printed, but the counter goes on, so the last check
        // reports the full number.
        if (!failure.empty() && ++failed <= 10) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failed, 0) << "of " << whole.size() << " cuts";
}

}  // namespace
}  // namespace zu::e2e
