/*
 * Checks the steps of completion one at a time, largely by tables: finding the word before the
 * cursor, quoting a word, gathering candidates by command name or from a folder, joining them into
 * a replacement, and laying out a list in columns. Quoting is also run backwards, since FindWord
 * must read what QuoteWord writes as the same word. The file cases need real folders, so a fixture
 * builds a small tree for each test and removes it afterwards.
 */
#include "shell/line/Completion.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

namespace fs = std::filesystem;

// The cursor is where "^" stands; the mark is not part of the line.
TEST(CompletionTest, TheWordBeforeTheCursor) {
    // The start is a byte offset and sits on an opening quote, not after it, while the text has
    // quotes and backslashes taken out. An assignment, or a redirection with its file, still
    // leaves the next word a command word: "> out ec" has one at 6, but "echo a=b c" has none at
    // 9.
    struct Case {
        const char* line;
        const char* text;
        std::size_t start;
        bool commandWord;
    } cases[] = {
        {"^", "", 0, true},
        {"gi^", "gi", 0, true},
        {"  gi^", "gi", 2, true},
        {"git^", "git", 0, true},
        {"git ^", "", 4, false},
        {"git sta^", "sta", 4, false},
        {"git sta^tus", "sta", 4, false},
        {"ls My\\ Fo^", "My Fo", 3, false},
        {"ls \"My Fo^", "My Fo", 3, false},
        {"ls 'a\"b^", "a\"b", 3, false},
        {"ls \"a\\$b\\c^", "a$b\\c", 3, false},
        {"ls x; ec^", "ec", 6, true},
        {"ls x|ec^", "ec", 5, true},
        {"make && ec^", "ec", 8, true},
        {"(ec^", "ec", 1, true},
        {"LANG=C so^", "so", 7, true},
        {"echo hi > ou^", "ou", 10, false},
        {"> out ec^", "ec", 6, true},
        {"echo a=b c^", "c", 9, false},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        std::size_t cursor = line.find('^');
        // Once the mark is gone, its offset is that of the character after the cursor. In "git
        // sta^tus" it is 7, and only "sta" counts as the word.
        line.erase(cursor, 1);
        WordAtCursor word = FindWord(line, cursor);
        EXPECT_EQ(word.text, c.text) << c.line;
        EXPECT_EQ(word.start, c.start) << c.line;
        EXPECT_EQ(word.commandWord, c.commandWord) << c.line;
    }
}

TEST(CompletionTest, QuotingReadsBackAsTheWord) {
    struct Case {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"plain-name_1.txt", "plain-name_1.txt"},
        {"My Folder/", "My\\ Folder/"},
        {"a'b\"c", "a\\'b\\\"c"},
        {"$HOME&x;y|z", "\\$HOME\\&x\\;y\\|z"},
        {"(a)*?[b]!{c}", "\\(a\\)\\*\\?\\[b\\]\\!\\{c\\}"},
        {"back\\slash`tick`", "back\\\\slash\\`tick\\`"},
        {"~/My Docs/", "~/My\\ Docs/"},
        {"x~y#z", "x\\~y\\#z"},
        {"w\xc3\xb6rld", "w\xc3\xb6rld"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteWord(c.word), c.quoted) << c.word;
        // What the shell reads back from the quoted word is the word.
        std::string line = "ls " + QuoteWord(c.word);
        // A leading "~/" stays bare, because the shell expands a tilde only when it is unquoted.
        // Such words are checked by their quoted form alone.
        if (std::string_view(c.word).starts_with("~/")) continue;
        EXPECT_EQ(FindWord(line, line.size()).text, c.word) << c.word;
    }
}

std::vector<Candidate> Names(std::initializer_list<const char*> words) {
    std::vector<Candidate> candidates;
    for (const char* w : words) {
        std::string word = w;
        bool folder = word.ends_with('/');
        candidates.push_back({word, word, folder});
    }
    return candidates;
}

// A single file or command gets a space after it, a folder does not. Several candidates give the
// start they share, so "al" becomes "alp"; typed again from there nothing can be added, and only
// the flag for several is set.
TEST(CompletionTest, OneMatchCompletesAndSeveralAsFarAsTheyAgree) {
    struct Case {
        const char* typed;
        std::vector<Candidate> candidates;
        bool changed;
        const char* replacement;
        bool several;
    } cases[] = {
        {"gi", Names({"git"}), true, "git ", false},
        {"sr", Names({"src/"}), true, "src/", false},
        {"My", Names({"My Folder/"}), true, "My\\ Folder/", false},
        {"al", Names({"alpha.txt", "alpine.txt"}), true, "alp", true},
        {"alp", Names({"alpha.txt", "alpine.txt"}), false, "", true},
        {"gi", Names({"git", "git-shell"}), true, "git", true},
        {"x", Names({}), false, "", false},
        // The agreed start is cut back to a whole character.
        {"",
         Names({"\xc3\xa4"
                "a",
                "\xc3\xb6"
                "b"}),
         false, "", true},
    };
    for (const Case& c : cases) {
        WordAtCursor word{0, c.typed, false};
        CompletionResult result = Complete(word, c.candidates);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(result.replacement, c.replacement) << c.typed;
        EXPECT_EQ(result.several, c.several) << c.typed;
    }
}

TEST(CompletionTest, CommandsByTheirStart) {
    KnownCommands commands;
    commands.Replace({"git", "gitk", "grep", "gzip", "go"});
    auto words = [&](std::string_view prefix) {
        std::vector<std::string> found;
        for (const Candidate& c : CommandCandidates(commands, prefix)) found.push_back(c.word);
        return found;
    };
    EXPECT_EQ(words("gi"), (std::vector<std::string>{"git", "gitk"}));
    EXPECT_EQ(words("g").size(), 5u);
    EXPECT_TRUE(words("x").empty());
}

class FileCandidatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zu-complete-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer and
        // not a literal.
        root_ = mkdtemp(pattern.data());
        for (const char* folder : {"cwd/src", "cwd/My Folder", "home/Documents"})
            fs::create_directories(root_ / folder);
        // The folders must exist by now, since an ofstream creates a file but not the folders
        // above it.
        for (const char* file : {"cwd/alpha.txt", "cwd/alpine.txt", "cwd/.hidden", "cwd/src/main.c",
                                 "home/Documents/n.txt", "cwd/bad\x1b[2Jname"})
            std::ofstream(root_ / file) << "x";
    }
    void TearDown() override { fs::remove_all(root_); }
    // Joins what would go on the line and what a list shows, so that one string checks both:
    // "src/main.c=main.c".
    std::vector<std::string> Words(std::string_view word) {
        std::vector<std::string> found;
        for (const Candidate& c : FileCandidates(root_ / "cwd", root_ / "home", word))
            found.push_back(c.word + "=" + c.shown);
        return found;
    }
    fs::path root_;
};

TEST_F(FileCandidatesTest, NamesInTheWordsFolder) {
    using V = std::vector<std::string>;
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Words("al"), (V{"alpha.txt=alpha.txt", "alpine.txt=alpine.txt"}));
    EXPECT_EQ(Words("s"), (V{"src/=src/"}));
    EXPECT_EQ(Words("src/"), (V{"src/main.c=main.c"}));
    EXPECT_EQ(Words("My"), (V{"My Folder/=My Folder/"}));
    EXPECT_EQ(Words(".h"), (V{".hidden=.hidden"}));
    EXPECT_EQ(Words("~/Doc"), (V{"~/Documents/=Documents/"}));
    EXPECT_EQ(Words((root_ / "home/Documents/").string()), (V{(root_ / "home/Documents/n.txt").string() + "=n.txt"}));
    EXPECT_EQ(Words("nothing"), V{});
    // A folder that does not exist gives no candidates, not an error.
    EXPECT_EQ(Words("no/such/"), V{});
    // A name's control characters are not listed as they are.
    EXPECT_EQ(Words("bad"), (V{"bad\x1b[2Jname=bad?[2Jname"}));
    // Two text files, two folders and the name with the escape character make the five.
    EXPECT_EQ(Words("").size(), 5u);  // no dot files
}

// Columns are as wide as the longest name plus two spaces: "alpha.txt" is padded from 9 to 12
// cells before "alpine.txt". Five one-letter names need 13 cells in one row, so at 9 they take two
// rows. A name wider than the screen still gets a row.
TEST(CompletionTest, ListedInColumnsDownThenAcross) {
    struct Case {
        std::vector<std::string> names;
        int columns;
        std::vector<std::string> rows;
    } cases[] = {
        {{"alpha.txt", "alpine.txt"}, 80, {"alpha.txt   alpine.txt"}},
        {{"a", "b", "c", "d", "e"}, 9, {"a  c  e", "b  d"}},
        {{"a", "b", "c"}, 2, {"a", "b", "c"}},
        {{"\xe6\x97\xa5\xe6\x9c\xac", "ab"}, 80, {"\xe6\x97\xa5\xe6\x9c\xac  ab"}},
        {{"verylongname"}, 5, {"verylongname"}},
        {{}, 80, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListInColumns(c.names, c.columns), c.rows) << c.columns;
}

}  // namespace
}  // namespace zu::shell
