/*
 * Runs the reverse search through short key scripts and compares label, line and cursor after
 * each. Typed text looks for the newest line that holds it, Ctrl-R goes on to an older one, and
 * Backspace shortens the text. A search is opened by Begin and closed by End; the text of a closed
 * one is kept in the same object for the next.
 */
#include "shell/line/HistorySearch.hpp"

#include <gtest/gtest.h>

#include "shell/line/ShellHistory.hpp"

namespace zu::shell {
namespace {

// Keys of a search: a character narrows it, "<" is Backspace, "R" Ctrl-R.
void Press(HistorySearch& search, std::string_view keys) {
    // The two marks stand for keys, so a script cannot search for "<" or "R".
    for (char k : keys) {
        if (k == '<') search.EraseLast();
        else if (k == 'R') search.Older();
        else search.Type(std::string(1, k));
    }
}

TEST(HistorySearchTest, FindsOlderLinesAsTheTextIsTyped) {
    ShellHistory history;
    for (const char* line : {"make all", "git status", "ls -l", "git commit", "git status", "echo done"})
        history.Add(line);
    // The cursor is the byte offset of the last match in the line: "s" in "git status" gives 9,
    // not 4. A failed search keeps the last line found, or the typed one when there was none.
    struct Case {
        const char* keys;
        const char* label;
        const char* line;
        std::size_t cursor;
    } cases[] = {
        {"", "(reverse-i-search)`': ", "typed", 5},
        {"g", "(reverse-i-search)`g': ", "git status", 0},
        {"gi", "(reverse-i-search)`gi': ", "git status", 0},
        {"giR", "(reverse-i-search)`gi': ", "git commit", 0},
        {"giRR", "(reverse-i-search)`gi': ", "git status", 0},
        {"giRRR", "(failed reverse-i-search)`gi': ", "git status", 0},
        {"git c", "(reverse-i-search)`git c': ", "git commit", 0},
        {"git cx", "(failed reverse-i-search)`git cx': ", "git commit", 0},
        {"git cx<", "(reverse-i-search)`git c': ", "git commit", 0},
        {"l", "(reverse-i-search)`l': ", "ls -l", 4},
        {"s", "(reverse-i-search)`s': ", "git status", 9},
        {"o", "(reverse-i-search)`o': ", "echo done", 6},
        {"-", "(reverse-i-search)`-': ", "ls -l", 3},
        {"make<<<<", "(reverse-i-search)`': ", "typed", 5},
        {"zzz", "(failed reverse-i-search)`zzz': ", "typed", 5},
    };
    for (const Case& c : cases) {
        HistorySearch search;
        search.Begin(history, "typed", 5);
        Press(search, c.keys);
        EXPECT_EQ(search.Label(), c.label) << c.keys;
        EXPECT_EQ(search.Line(), c.line) << c.keys;
        EXPECT_EQ(search.CursorByte(), c.cursor) << c.keys;
        EXPECT_EQ(search.Original(), "typed");
    }
}

// Ctrl-R with nothing typed takes up the text of the search before.
TEST(HistorySearchTest, CtrlRAloneRepeatsTheLastSearch) {
    ShellHistory history;
    for (const char* line : {"vim notes", "ls", "vim todo", "pwd"}) history.Add(line);
    HistorySearch search;
    search.Begin(history, "", 0);
    Press(search, "R");
    EXPECT_EQ(search.Line(), "");  // no search before
    Press(search, "vim");
    // End comes before the next Begin, and the same object is used for both, or "vim" would not be
    // there to take up.
    search.End();
    search.Begin(history, "", 0);
    Press(search, "R");
    EXPECT_EQ(search.Text(), "vim");
    EXPECT_EQ(search.Line(), "vim todo");
    Press(search, "R");
    EXPECT_EQ(search.Line(), "vim notes");
}

TEST(HistorySearchTest, BackspaceTakesAWholeCharacter) {
    ShellHistory history;
    history.Add("echo gr\xc3\xbc\xc3\x9f");
    HistorySearch search;
    search.Begin(history, "", 0);
    // Each call takes one whole character of two bytes. Erasing a single byte would leave half of
    // the second one; the match is then at byte 7, after "echo gr".
    search.Type("\xc3\xbc");
    search.Type("\xc3\x9f");
    search.EraseLast();
    EXPECT_EQ(search.Text(), "\xc3\xbc");
    EXPECT_EQ(search.CursorByte(), 7u);
}

}  // namespace
}  // namespace zu::shell
