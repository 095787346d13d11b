/*
 * Checks the editing rules on plain lines, without a screen or keys. In the tables a `|` marks the
 * cursor: LineFrom turns such a string into a line, a rule changes it, and Marked writes it back
 * for comparison. The shell word and argument rules are tested on quoted words, operators and
 * older lines.
 */
#include "editor/LineRules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "keys/LineText.hpp"

namespace zu {
namespace {

using testing::LineFrom;
using testing::Marked;
using testing::Narrow;
using testing::Wide;

// `kill` edits the line in place and returns the text it cut, so both halves of the result can be
// checked.
struct KillCase {
    const char* rule;
    std::function<std::u32string(CharacterLine&)> kill;
    const char* before;
    const char* after;
    const char* killed;
};

// The rules differ in what ends a word. On "cd /tmp/dir" backward-kill-word stops at the slash and
// cuts "dir", while unix-word-rubout goes back to the space and cuts "/tmp/dir". Started on a
// space, kill-word takes the space along with the word after it.
TEST(LineRules, KillsCutWhatReadlineCuts) {
    const KillCase cases[] = {
        {"kill-word", KillWord, "foo |bar baz", "foo | baz", "bar"},
        {"kill-word", KillWord, "foo b|ar baz", "foo b| baz", "ar"},
        {"kill-word", KillWord, "foo| bar baz", "foo| baz", " bar"},
        {"kill-word", KillWord, "fo|o, bar", "fo|, bar", "o"},
        {"kill-word", KillWord, "foo|", "foo|", ""},
        {"backward-kill-word", BackwardKillWord, "foo bar|", "foo |", "bar"},
        {"backward-kill-word", BackwardKillWord, "foo bar |", "foo |", "bar "},
        {"backward-kill-word", BackwardKillWord, "cd /tmp/dir|", "cd /tmp/|", "dir"},
        {"unix-word-rubout", UnixWordRubout, "cd /tmp/dir|", "cd |", "/tmp/dir"},
        {"unix-word-rubout", UnixWordRubout, "ls a  |b", "ls |b", "a  "},
        {"unix-filename-rubout", UnixFilenameRubout, "cd /tmp/dir/|", "cd /tmp/|", "dir/"},
        {"shell-kill-word", ShellKillWord, "echo |'a b' c", "echo | c", "'a b'"},
        {"shell-backward-kill-word", ShellBackwardKillWord, "cat x;ls|", "cat x;|", "ls"},
        {"kill-line", KillLine, "ab|cd", "ab|", "cd"},
        {"unix-line-discard", UnixLineDiscard, "ab|cd", "|cd", "ab"},
        {"kill-whole-line", KillWholeLine, "ab|cd", "|", "abcd"},
    };
    for (const KillCase& c : cases) {
        CharacterLine line = LineFrom(c.before);
        std::u32string killed = c.kill(line);
        EXPECT_EQ(Marked(line), c.after) << c.rule << " on " << c.before;
        EXPECT_EQ(Narrow(killed), c.killed) << c.rule << " on " << c.before;
    }
}

struct ChangeCase {
    const char* rule;
    std::function<bool(CharacterLine&)> change;
    const char* before;
    const char* after;
};

// These adapt ChangeWordCase to the table's signature. They return true regardless, so they fit
// only cases where the text or the cursor changes.
bool Upper(CharacterLine& line) { return ChangeWordCase(line, WordCase::Upper), true; }
bool Lower(CharacterLine& line) { return ChangeWordCase(line, WordCase::Lower), true; }
bool Capital(CharacterLine& line) { return ChangeWordCase(line, WordCase::Capital), true; }

TEST(LineRules, TransposeAndCaseChangeAsReadlineDoes) {
    const ChangeCase cases[] = {
        {"transpose-chars", TransposeCharacters, "ab|c", "acb|"},
        {"transpose-chars at the end", TransposeCharacters, "abc|", "acb|"},
        {"transpose-chars at the start", TransposeCharacters, "|abc", "|abc"},
        {"transpose-chars on one character", TransposeCharacters, "a|", "a|"},
        {"transpose-words", TransposeWords, "foo |bar", "bar foo|"},
        {"transpose-words inside the second", TransposeWords, "foo ba|r baz", "bar foo| baz"},
        {"transpose-words at the end", TransposeWords, "ls foo, bar|", "ls bar, foo|"},
        {"transpose-words on one word", TransposeWords, "|foo", "|foo"},
        {"upcase-word", Upper, "foo |bar baz", "foo BAR| baz"},
        {"downcase-word", Lower, "|ABC DEF", "abc| DEF"},
        {"capitalize-word", Capital, "|hello WORLD", "Hello| WORLD"},
        {"capitalize-word before a dash", Capital, "|  x-ray", "  X|-ray"},
        {"capitalize-word inside a word", Capital, "fo|o bar", "foO| bar"},
    };
    for (const ChangeCase& c : cases) {
        CharacterLine line = LineFrom(c.before);
        bool changed = c.change(line);
        EXPECT_EQ(Marked(line), c.after) << c.rule << " on " << c.before;
        // The rule must report a change exactly when the marked strings differ, a moved cursor
        // included. The std::string makes this compare characters and not pointers.
        EXPECT_EQ(changed, std::string(c.before) != c.after) << c.rule << " on " << c.before;
    }
}

// Positions count from 0. From 1 in "a.b  c" the forward motion skips the dot and ends after b, at
// 3.
TEST(LineRules, WordMotionsStopAtReadlinesPlaces) {
    struct {
        const char* text;
        std::size_t from, forward, backward;
    } cases[] = {
        {"foo bar", 0, 3, 0}, {"foo bar", 3, 7, 0}, {"foo bar", 7, 7, 4},
        {"a.b  c", 1, 3, 0},  {"  x", 0, 3, 0},     {"ls -la", 6, 6, 4},
    };
    for (auto c : cases) {
        EXPECT_EQ(ForwardWordEnd(Wide(c.text), c.from), c.forward) << c.text << " from " << c.from;
        EXPECT_EQ(BackwardWordStart(Wide(c.text), c.from), c.backward) << c.text << " from " << c.from;
    }
    // Letters beyond ASCII belong to words.
    EXPECT_EQ(ForwardWordEnd(U"gr\u00fc\u00dfe dich", 0), 5u);
}

TEST(LineRules, ShellWordsKeepQuotesAndSplitOperators) {
    std::u32string text = Wide("echo \"a b\"|grep x\\ y&&ls");
    std::vector<std::string> words;
    // The seven words have numbers 0 to 6, so asking for number 7 gives an empty word.
    for (std::size_t n = 0; n < ShellWordCount(text); ++n) words.push_back(Narrow(ShellWord(text, n)));
    EXPECT_EQ(words, (std::vector<std::string>{"echo", "\"a b\"", "|", "grep", "x\\ y", "&&", "ls"}));
    EXPECT_EQ(ShellWord(text, 7), U"");
}

TEST(LineRules, YankLastArgumentGoesBackALineEachTimeAgain) {
    // The newest line comes first. The first yank inserts its last word, 'a b' with the quotes;
    // the repeated one replaces that with /tmp from the line before. A further repeat finds no
    // older line, returns false and leaves the text alone.
    std::vector<std::u32string> older{Wide("echo 'a b'"), Wide("ls -l /tmp")};
    CharacterLine line = LineFrom("cat |");
    ArgumentYank state;
    ASSERT_TRUE(YankLastArgument(line, older, state, false));
    EXPECT_EQ(Marked(line), "cat 'a b'|");
    ASSERT_TRUE(YankLastArgument(line, older, state, true));
    EXPECT_EQ(Marked(line), "cat /tmp|");
    EXPECT_FALSE(YankLastArgument(line, older, state, true));
    EXPECT_EQ(Marked(line), "cat /tmp|");
    // Not repeated: the newest line again.
    ASSERT_TRUE(YankLastArgument(line, older, state, false));
    EXPECT_EQ(Marked(line), "cat /tmp'a b'|");

    CharacterLine nth = LineFrom("x |");
    // Dropping the first entry makes "ls -l /tmp" the newest line, and its word 1, counted from 0,
    // is -l. With no older lines there is nothing to yank.
    EXPECT_TRUE(YankNthArgument(nth, std::span(older).subspan(1), 1));
    EXPECT_EQ(Marked(nth), "x -l|");
    EXPECT_FALSE(YankNthArgument(nth, {}, 1));
}

}  // namespace
}  // namespace zu
