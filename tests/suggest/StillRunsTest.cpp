#include "suggest/StillRuns.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "suggest/ShellWords.hpp"
#include "suggest/TakeWord.hpp"

namespace zu::suggest {
namespace {

// A system with a few commands, folders and files.
SystemFacts Facts() {
    static const std::set<std::string, std::less<>> commands{"cd", "pushd", "git", "vim", "make", "sudo", "sed", "curl"};
    static const std::set<std::string, std::less<>> folders{"src", "/tmp", ".", "..", "~/proj", "My Folder"};
    static const std::set<std::string, std::less<>> files{"src/main.cpp", "./build.sh", "/tmp/log", "src/"};
    SystemFacts facts;
    facts.knowsCommand = [](std::string_view name) { return commands.contains(name); };
    facts.isFolder = [](std::string_view path) { return folders.contains(path); };
    facts.exists = [](std::string_view path) { return folders.contains(path) || files.contains(path); };
    return facts;
}

TEST(StillRuns, CommandsFoldersAndFiles) {
    struct Case {
        const char* line;
        bool runs;
    } cases[] = {
        {"git status", true},
        {"gti status", false},               // not a command
        {"CC=clang make -j4", true},          // assignments before the command word
        {"CC=clang mkae", false},
        {"./build.sh --fast", true},          // a path as the command: it must exist
        {"./gone.sh", false},
        {"cd src", true},
        {"cd gone", false},
        {"pushd /tmp", true},
        {"cd -P gone", false},
        {"cd -", true},                      // the folder before
        {"cd", true},                        // home
        {"cd ~/proj", true},                 // ~ is the caller's to expand
        {"cd ~/old", false},
        {"cd \"My Folder\"", true},
        {"cd My\\ Folder", true},
        {"cd $HOME/gone", true},             // expanded by the shell: not checked
        {"cd gone && make", false},
        {"make && cd gone", true},           // only the first command is checked
        {"vim src/main.cpp", true},
        {"vim src/gone.cpp", false},         // src exists, the file does not
        {"git checkout origin/main", true},  // no origin here: not a path
        {"sed s/a/b/ src/main.cpp", true},
        {"vim /tmp/log", true},
        {"vim /tmp/gone", false},
        {"curl https://example.com/x", true},
        {"vim src/*.cpp", true},
        {"git diff --output=src/gone", true},  // options are not looked into
        {"sudo vim src/gone.cpp", false},
        {"", true},
        {"X=1", true},
    };
    const SystemFacts facts = Facts();
    for (const Case& c : cases) EXPECT_EQ(StillRuns(c.line, facts), c.runs) << c.line;
}

TEST(FirstCommandWords, QuotesEscapesAndExpansions) {
    const std::vector<ShellWord> words = FirstCommandWords("a 'b c' \"d $e\" f\\ g '$h' i* ; j");
    ASSERT_EQ(words.size(), 6u);
    const char* texts[] = {"a", "b c", "d $e", "f g", "$h", "i*"};
    const bool plain[] = {true, true, false, true, true, false};
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, texts[i]) << i;
        EXPECT_EQ(words[i].plain, plain[i]) << i;
    }
}

TEST(TakeWord, TheBlanksAndTheWordAfterThem) {
    struct Case {
        const char* rest;
        std::size_t taken;
    } cases[] = {
        {" commit -m x", 7}, {"t commit", 1}, {"commit", 6}, {"   ", 3}, {"", 0}, {"\tsrc/main.cpp rest", 13},
        {" é ü", 3},  // bytes of UTF-8 are never split: only blanks end a word
    };
    for (const Case& c : cases) EXPECT_EQ(TakeWord(c.rest), c.taken) << c.rest;
}

}  // namespace
}  // namespace zu::suggest
