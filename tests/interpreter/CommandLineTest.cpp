// The pure pieces of command-line handling: name templates, redirections,
// parameters and command words.
#include <gtest/gtest.h>

#include "interpreter/CommandText.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/Redirection.hpp"

namespace zu::interpreter {
namespace {

// One renaming: the existing name, the pattern typed as its new name, and the name that comes out.
struct TemplateCase {
    std::string_view name, pattern, result;
};

TEST(NameTemplate, FollowsTheDosRules) {
    constexpr TemplateCase cases[] = {
        {"LETTER.TXT", "*.BAK", "LETTER.BAK"},  {"LETTER.TXT", "NEW.TXT", "NEW.TXT"},
        {"LETTER.TXT", "??X*.*", "LEXTER.TXT"}, {"LETTER.TXT", "*", "LETTER"},
        {"LETTER.TXT", "A*.?", "AETTER.T"},     {"NOEXT", "*.DOC", "NOEXT.DOC"},
        {"A.TXT", "????????.???", "A.TXT"},     {"DATA.TXT", "*.", "DATA"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyTemplate(c.name, c.pattern), c.result) << c.name << " " << c.pattern;
}

// DirectoryPart keeps its closing backslash or colon, so directory and name put together give the
// path again. JoinPath adds a backslash only where neither stands: "C:" with "X" stays "C:X", a
// name relative to the drive's current directory. The backslash of a root is never removed, since
// "C:" alone would mean something else.
TEST(PathParts, DirectoryNameAndJoin) {
    EXPECT_EQ(DirectoryPart("C:\\GAMES\\DOOM.EXE"), "C:\\GAMES\\");
    EXPECT_EQ(NamePart("C:\\GAMES\\DOOM.EXE"), "DOOM.EXE");
    EXPECT_EQ(DirectoryPart("A:FILE"), "A:");
    EXPECT_EQ(DirectoryPart("FILE"), "");
    EXPECT_EQ(JoinPath("", "X"), "X");
    EXPECT_EQ(JoinPath("C:", "X"), "C:X");
    EXPECT_EQ(JoinPath("C:\\", "X"), "C:\\X");
    EXPECT_EQ(JoinPath("SUB", "X"), "SUB\\X");
    EXPECT_EQ(WithoutTrailingBackslash("SUB\\"), "SUB");
    EXPECT_EQ(WithoutTrailingBackslash("\\"), "\\");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\"), "C:\\");
    EXPECT_TRUE(IsDriveOnly("q:"));
    EXPECT_FALSE(IsDriveOnly("q:\\"));
    EXPECT_FALSE(IsDriveOnly("1:"));
}

// The line as typed, what must remain of it, and the file names taken out; an empty name means no
// redirection on that side.
struct RedirectionCase {
    std::string_view line, rest, input, output;
    bool append;
};

// ExtractRedirection edits the line in place. Blanks between the sign and the name go, but those
// before the sign and after the name stay: "type < a >b c" keeps one blank from each of three
// places, hence the three before c.
TEST(Redirections, AreTakenOutOfTheLine) {
    constexpr RedirectionCase cases[] = {
        {"echo hi>out.txt", "echo hi", "", "out.txt", false},
        {"echo hi > out.txt", "echo hi ", "", "out.txt", false},
        {"echo hi >>log", "echo hi ", "", "log", true},
        {"sort<in.txt>out.txt", "sort", "in.txt", "out.txt", false},
        {"type < a >b c", "type   c", "a", "b", false},
        {"dir", "dir", "", "", false},
    };
    for (const auto& c : cases) {
        std::string line(c.line);
        Redirection r;
        ASSERT_TRUE(ExtractRedirection(line, r)) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
        EXPECT_EQ(r.input, c.input) << c.line;
        EXPECT_EQ(r.output, c.output) << c.line;
        EXPECT_EQ(r.append, c.append) << c.line;
    }
}

// A second sign where a name should stand fails just as the end of the line does.
TEST(Redirections, WithoutAFileNameFail) {
    for (std::string_view bad : {"echo >", "echo > ", "echo >>", "type <", "a > < b"}) {
        std::string line(bad);
        Redirection r;
        EXPECT_FALSE(ExtractRedirection(line, r)) << bad;
    }
}

TEST(Parameters, SplitAtSeparatorsAndSwitches) {
    // The typed vector is in parentheses so that the macro does not take its commas as argument
    // breaks.
    EXPECT_EQ(SplitParameters(" a,b;c=d\te "), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // A slash begins a new parameter even without a blank before it. Passing false switches that
    // off, so "a/b" stays whole.
    EXPECT_EQ(SplitParameters("/W/P *.TXT/B"), (std::vector<std::string>{"/W", "/P", "*.TXT", "/B"}));
    EXPECT_EQ(SplitParameters("a/b", false), (std::vector<std::string>{"a/b"}));
    // Switches are taken out of the values, lose their slash and are put in upper case; each list
    // keeps the typed order.
    Parameters p = ParseParameters(" x /w y/p");
    EXPECT_EQ(p.values, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(p.switches, (std::vector<std::string>{"W", "P"}));
}

// The length covers the command word alone. A colon or a dot still belongs to it, so "A:" gives 2
// and "ECHO." gives 5, while a backslash, slash, star, equals sign or semicolon ends it. A line
// that starts with a backslash therefore has length 0.
TEST(CommandWords, EndAtTheDelimiters) {
    EXPECT_EQ(CommandWordLength("DIR/W"), 3u);
    EXPECT_EQ(CommandWordLength("CD\\GAMES"), 2u);
    EXPECT_EQ(CommandWordLength("ECHO."), 5u);
    EXPECT_EQ(CommandWordLength("A:"), 2u);
    EXPECT_EQ(CommandWordLength("TYPE*"), 4u);
    EXPECT_EQ(CommandWordLength("PROMPT=$P"), 6u);
    EXPECT_EQ(CommandWordLength("PATH;"), 4u);
    EXPECT_EQ(CommandWordLength("\\BIN\\TOOL"), 0u);
}

}  // namespace
}  // namespace zu::interpreter
