// A long session through the real zu binary: every line the interpreter gets
// is the one expected, memory stays flat, and the dictionary files at the end
// hold exactly what was learnt. `make soak` sets ZU_SOAK_LINES=100000.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "dictionary/DictionaryFile.hpp"
#include "e2e/HostFiles.hpp"
#include "e2e/MemoryTrace.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/SoakScript.hpp"
#include "e2e/ZuChild.hpp"
#include "kit/TestMachine.hpp"
#include "machine/HeadlessFace.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t QuickLines = 5000;
constexpr std::size_t QuickLinesSanitized = 1500;
constexpr std::uint64_t DefaultSeed = 20261222;
// Past the start-up, zu's heap and stacks must not grow with the lines typed:
// the peak of the script's second half against that of its first. A few
// pages of slack take the guest's memory touched late for the first time.
constexpr double WarmedUp = 0.1;
constexpr double Halfway = 0.5;
constexpr long AllowedBytesPerLine = 16;
constexpr long SlackKilobytes = 16;

std::size_t EnvironmentNumber(const char* name, std::size_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

std::size_t SoakLines() {
    return EnvironmentNumber("ZU_SOAK_LINES", SanitizedBuild() ? QuickLinesSanitized : QuickLines);
}
std::uint64_t Seed() { return EnvironmentNumber("ZU_SOAK_SEED", DefaultSeed); }

struct SoakRun {
    soak::Session session;
    test::TempFolder root;
    ChildResult child;
    ZuResult report;
    std::optional<MemoryTrace> memory;
};

std::unique_ptr<SoakRun> RunSession(std::size_t lines) {
    auto run = std::make_unique<SoakRun>();
    run->session = soak::GenerateSession(Seed(), lines);
    WriteHostFile(run->root.path / soak::BatchName, soak::BatchText);
    test::TempFolder scripts;
    fs::path script = scripts.path / "soak.keys";
    WriteHostFile(script, run->session.script);
    ChildRun child = ZuWithScriptFile(run->root.path, script);
    child.patience = std::chrono::milliseconds(600000);
    child.watchPeak = true;
    run->memory.emplace(child.command[0], script);
    child.watch = [&memory = *run->memory](int pid) { memory.Sample(pid); };
    run->child = RunChild(child);
    run->report = run->child.Report();
    return run;
}

std::string Around(const std::vector<std::string>& lines, std::size_t at) {
    std::ostringstream text;
    for (std::size_t i = at < 3 ? 0 : at - 3; i < lines.size() && i <= at + 3; ++i)
        text << (i == at ? " > " : "   ") << i + 1 << ": " << lines[i] << "\n";
    return text.str();
}

void ExpectEveryLine(const SoakRun& run) {
    ASSERT_TRUE(run.child.Exited()) << run.child.Describe() << "\n" << run.child.err;
    EXPECT_EQ(run.report.End(), "-- exited 0") << run.child.err;
    std::vector<std::string> expected;
    for (const auto& line : run.session.inputs) expected.push_back(machine::EscapeInputText(line));
    std::vector<std::string> got = run.report.Inputs();
    std::size_t same = 0;
    while (same < expected.size() && same < got.size() && expected[same] == got[same]) ++same;
    EXPECT_EQ(same, expected.size()) << "seed " << Seed() << ": line " << same + 1 << " differs\nexpected:\n"
                                     << Around(expected, same) << "got:\n"
                                     << Around(got, same);
    EXPECT_EQ(got.size(), expected.size());
}

std::string Reformatted(const std::string& bytes) {
    Dictionary parsed;
    ParseDictionary(bytes, parsed);
    std::string again(MaxDictionaryBytes, '\0');
    again.resize(FormatDictionary(parsed, again.data(), again.size()));
    return again;
}

void ExpectFilesHoldWhatWasLearnt(const SoakRun& run) {
    ASSERT_FALSE(run.session.model.Files().empty());
    for (const auto& [name, expected] : run.session.model.Files()) {
        SCOPED_TRACE(name);
        std::string bytes = ReadHostFile(HostFileFor(run.root.path, name));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Reformatted(bytes), bytes) << "the file does not load back to itself";
        Dictionary loaded;
        ParseDictionary(bytes, loaded);
        EXPECT_EQ(loaded.Epsilon, expected.epsilon);
        ASSERT_EQ(loaded.aliases.count, expected.entries.size());
        for (std::uint16_t i = 1; i <= loaded.aliases.count; ++i) {
            const auto& e = expected.entries[i - 1];
            EXPECT_EQ(loaded.aliases.Entry(i).word.View(), e.word) << "entry " << i;
            EXPECT_EQ(loaded.aliases.Entry(i).uses, e.uses) << "entry " << i << " " << e.word;
            EXPECT_EQ(loaded.aliases.Entry(i).link, e.target.empty() ? 0 : expected.PositionOf(e.target)) << e.word;
        }
        EXPECT_EQ(bytes, soak::FormatModel(expected)) << "macros or history differ";
    }
}

void ExpectFlatMemory(const SoakRun& run) {
    const MemoryTrace& memory = *run.memory;
    MemorySample early{}, late{};
    ASSERT_TRUE(memory.Peak(WarmedUp, Halfway, early) && memory.Peak(Halfway, 1, late))
        << memory.Samples().size() << " samples leave a half of the script unseen";
    double lines = (late.progress - early.progress) * static_cast<double>(run.session.inputs.size());
    long growth = late.anonKilobytes - early.anonKilobytes;
    std::cout << "[ soak     ] heap and stacks " << early.anonKilobytes << " KB at " << early.progress * 100
              << "% of the script, " << late.anonKilobytes << " KB at " << late.progress * 100 << "% ("
              << memory.Samples().size() << " samples)\n";
    EXPECT_LE(growth, SlackKilobytes + static_cast<long>(lines) * AllowedBytesPerLine / 1024)
        << "zu's memory grows by " << growth << " KB over " << static_cast<long>(lines) << " lines";
}

TEST(SoakTest, LongSessionGetsEveryLineRightKeepsWhatItLearntAndStaysFlat) {
    auto run = RunSession(SoakLines());
    std::cout << "[ soak     ] seed " << Seed() << ", " << run->session.inputs.size() << " lines in "
              << run->child.seconds << " s, peak " << run->child.peakKilobytes << " KB\n";
    for (const auto& [what, count] : run->session.counts)
        std::cout << "[ soak     ]   " << what << ": " << count << "\n";
    ExpectEveryLine(*run);
    ExpectFilesHoldWhatWasLearnt(*run);
    // Peak memory under AddressSanitizer says nothing of zu.
    if (!SanitizedBuild()) ExpectFlatMemory(*run);
}

// Reading the script a line at a time must type what the whole text types.
TEST(SoakScriptFileTest, FileScriptGivesTheSameReportAsTheScriptItself) {
    soak::Session session = soak::GenerateSession(Seed() + 1, 300);
    test::TempFolder a, b, scripts;
    WriteHostFile(a.path / soak::BatchName, soak::BatchText);
    WriteHostFile(b.path / soak::BatchName, soak::BatchText);
    fs::path script = scripts.path / "keys";
    WriteHostFile(script, session.script);
    ChildResult child = RunChild(ZuWithScriptFile(a.path, script));
    ZuResult fromFile = child.Report();
    ZuResult fromText = RunZuHeadless(b.path, session.script);
    // Rows may show file times of their own run; the rest must agree.
    EXPECT_EQ(fromFile.Inputs(), fromText.Inputs());
    EXPECT_EQ(fromFile.Cursor(), fromText.Cursor());
    EXPECT_EQ(fromFile.End(), fromText.End());
    EXPECT_EQ(child.exitCode, fromText.status);
}

// The input lines of a long run wait in a temporary file, which a file-size
// limit may stop: the report must still hold every line.
TEST(SoakScriptFileTest, FileSizeLimitCostsTheReportNoLine) {
    constexpr int Lines = 1000;
    std::string script;
    std::vector<std::string> expected;
    for (int i = 0; i < Lines; ++i) {
        script += "echo line " + std::to_string(i) + "{Enter}\n";
        expected.push_back("ECHO line " + std::to_string(i));
    }
    test::TempFolder root, scripts;
    fs::path file = scripts.path / "keys";
    WriteHostFile(file, script);
    ChildRun run = ZuWithScriptFile(root.path, file);
    run.fileSizeLimit = 8192;  // the dictionary fits, a third of the input lines do
    ChildResult r = RunChild(run);
    EXPECT_EQ(r.exitCode, 0) << r.Describe() << r.err;
    EXPECT_EQ(r.Report().Inputs(), expected);
}

}  // namespace
}  // namespace zu::e2e
