/*
 * Follows a line given to a shell until it is known whether history keeps it. Texts from the shell
 * are parsed into rules and into numbered entries, and a recorder compares the entry reported
 * before the line with the one after it. The order of calls matters: Report sets the starting
 * point, HandedOver names the line, Continued adds further pieces, and a second Report or Settle
 * gives the result.
 */
#include "shell/pty/HistoryRules.hpp"

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

TEST(HistoryRulesTest, ReadsTheShellsReport) {
    // The middle field has one letter per rule and the last one the size: o is historyOn, s
    // ignoreSpace, e eraseDuplicates and w toFile, while i and n below are ignorePatterns and
    // noStore.
    std::optional<HistoryRules> rules = ParseHistoryMarker("history;osew;500");
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->historyOn && rules->ignoreSpace && rules->eraseDuplicates && rules->toFile);
    EXPECT_FALSE(rules->noStore || rules->ignorePatterns);
    EXPECT_EQ(rules->size, std::size_t{500});
    rules = ParseHistoryMarker("history;in;");
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->ignorePatterns && rules->noStore);
    EXPECT_FALSE(rules->historyOn || rules->toFile);
    // An empty size field leaves the size unset, which is not the same as a size of 0.
    EXPECT_FALSE(rules->size);
    EXPECT_FALSE(ParseHistoryMarker("commands"));

    EXPECT_EQ(ParseShellEntry("  123  ls -l\n"), (ShellEntry{true, 123, "ls -l"}));
    // The star after the number is dropped and the newlines at the end go, but those inside the
    // here-document stay.
    EXPECT_EQ(ParseShellEntry("    7* cat <<X\nhi\nX\n\n"), (ShellEntry{true, 7, "cat <<X\nhi\nX"}));
    // A number without text is still a known entry; without a number, as in the two cases below,
    // it is not.
    EXPECT_EQ(ParseShellEntry("4  "), (ShellEntry{true, 4, ""}));
    EXPECT_FALSE(ParseShellEntry("").known);
    EXPECT_FALSE(ParseShellEntry("  x  ls").known);
}

ShellEntry Entry(std::uint64_t number, const char* text) { return {true, number, text}; }

// What the shell reported before and after the line, and what is kept.
TEST(HistoryRulesTest, TheShellsEntryTellsWhatWasKept) {
    struct Case {
        const char* what;
        ShellKind kind;
        const char* flags;
        // Number and text both count. From 3 to 4 a line was added; with 3 "ls" on both sides
        // nothing was; with 8 on both sides but "echo b" turned into "echo a", the line was kept
        // under the old number.
        ShellEntry before, after;
        const char* line;
        std::optional<std::string> kept;
    };
    const Case cases[] = {
        {"a new entry", ShellKind::Bash, "ow", Entry(3, "ls"), Entry(4, "pwd"), "pwd", "pwd"},
        {"bash's joined lines", ShellKind::Bash, "ow", Entry(3, "ls"), Entry(4, "for i in 1; do :; done"),
         "for i in 1; do", "for i in 1; do :; done"},
        {"ignored (space, HISTIGNORE, off, a dup)", ShellKind::Bash, "ow", Entry(3, "ls"), Entry(3, "ls"),
         " echo secret", std::nullopt},
        {"erasedups renumbers", ShellKind::Bash, "owe", Entry(8, "echo b"), Entry(8, "echo a"), "echo a", "echo a"},
        {"HISTSIZE=0", ShellKind::Bash, "ow", Entry(3, "ls"), ShellEntry{}, "echo x", std::nullopt},
        {"zsh's lingering space line", ShellKind::Zsh, "osw", Entry(3, "ls"), Entry(4, ""), " echo secret",
         std::nullopt},
        {"zsh's lingering history listing", ShellKind::Zsh, "onw", Entry(3, "ls"), Entry(4, "fc -lr 1"), "fc -lr 1",
         std::nullopt},
        {"zsh keeps a space line without the option", ShellKind::Zsh, "ow", Entry(3, "ls"), Entry(4, " echo x"),
         " echo x", " echo x"},
    };
    for (const Case& c : cases) {
        EntryRecorder recorder(c.kind);
        HistoryRules rules = *ParseHistoryMarker(std::string("history;") + c.flags + ";");
        // No line has been handed over yet, so the first report can only set the entry to compare
        // with.
        EXPECT_FALSE(recorder.Report(rules, c.before)) << c.what;
        recorder.HandedOver(c.line, c.line);
        std::optional<KeptLine> kept = recorder.Report(rules, c.after);
        EXPECT_EQ(kept ? std::optional<std::string>(kept->entry) : std::nullopt, c.kept) << c.what;
        // The report settles the line even when nothing is kept, so it cannot be matched against a
        // later report.
        EXPECT_FALSE(recorder.Pending()) << c.what;
    }
}

// dash and mksh report nothing: their pieces are joined with newlines, and a
// line that begins with a space is not kept.
TEST(HistoryRulesTest, ShellsWithoutAListJoinTheirPieces) {
    EntryRecorder recorder(ShellKind::Dash);
    recorder.HandedOver("for i in 1 2; do", "for i in 1 2; do");
    recorder.Continued("echo $i");
    recorder.Continued("done");
    // Three pieces are joined by two newlines in the entry, while typed stays the first piece as
    // it was handed over.
    std::optional<KeptLine> kept = recorder.Settle();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->entry, "for i in 1 2; do\necho $i\ndone");
    EXPECT_EQ(kept->typed, "for i in 1 2; do");
    recorder.HandedOver(" echo secret", " echo secret");
    EXPECT_FALSE(recorder.Settle());
    EXPECT_FALSE(recorder.Keeps(" zu:list"));
    EXPECT_TRUE(recorder.Keeps("zu:list"));
}

// With no report after the line (the shell ended, its hooks went), the rules
// as last told decide, and what only the shell can tell is not kept.
TEST(HistoryRulesTest, WithoutAReportTheRulesDecide) {
    EntryRecorder recorder(ShellKind::Bash);
    // There is no w among the flags, so the line is kept but not meant for the file.
    recorder.Report(*ParseHistoryMarker("history;os;"), Entry(1, "ls"));
    recorder.HandedOver("exit", "exit");
    std::optional<KeptLine> kept = recorder.Settle();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->toFile) << "no HISTFILE";
    // The s of the same report still holds, so the leading space keeps this line out.
    recorder.HandedOver(" exit", " exit");
    EXPECT_FALSE(recorder.Settle());
    recorder.Report(*ParseHistoryMarker("history;oiw;"), Entry(1, "ls"));
    recorder.HandedOver("exit", "exit");
    EXPECT_FALSE(recorder.Settle()) << "HISTIGNORE may hold it";
}

}  // namespace
}  // namespace zu::shell
