#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableText.hpp"
#include "dictionary/DictionaryFile.hpp"

namespace zu {
namespace {

using test::Describe;
using test::MakeTable;

std::string Format(const Dictionary& d) {
    std::string out(MaxDictionaryBytes, '\0');
    out.resize(FormatDictionary(d, out.data(), out.size()));
    return out;
}

Dictionary Parse(const std::string& text) {
    Dictionary d;
    ParseDictionary(text, d);
    return d;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A file with macros "M1" to "M10", the given count line (the number of
// entry lines when empty), entry lines, history lines (padded to 20) and
// the lines for tail, head and recall.
std::string File(const std::string& epsilon, const std::vector<std::string>& entries,
                 std::vector<std::string> history = {}, const std::string& indices = "1\r\n2\r\n1\r\n",
                 std::string count = "") {
    std::vector<std::string> lines{epsilon};
    for (int n = 1; n <= 10; ++n) lines.push_back("M" + std::to_string(n));
    lines.push_back(count.empty() ? std::to_string(entries.size()) : count);
    lines.insert(lines.end(), entries.begin(), entries.end());
    history.resize(20);
    lines.insert(lines.end(), history.begin(), history.end());
    return Lines(lines) + indices;
}

Dictionary Sample() {
    Dictionary d;
    SetDefaultMacros(d.macros);
    d.aliases = MakeTable({{"copy", 0, 0}, {"CPY", 255, 1}, {"XCPY", 12, 1}});
    d.history.Slot(1) = std::string_view("dir");
    d.history.Slot(2) = std::string_view("cd \\");
    d.history.tail = 1;
    d.history.head = 3;
    d.history.recall = 2;
    return d;
}

TEST(FormatDictionary, WritesTheExactFile) {
    std::string emptyHistoryLines;
    for (int n = 3; n <= 20; ++n) emptyHistoryLines += "\r\n";
    std::string expected =
        "3\r\n"
        "A:\r\nB:\r\nC:\r\nD:\r\nZU:List\r\nZU:Save\r\nDir\r\nChdir \\\r\nDir /W /P\r\nExit\r\n"
        "3\r\n"
        "   0   0 copy\r\n"
        "   1 255 CPY\r\n"
        "   1  12 XCPY\r\n"
        "dir\r\n"
        "cd \\\r\n" +
        emptyHistoryLines +
        "1\r\n"
        "3\r\n"
        "2\r\n";
    EXPECT_EQ(Format(Sample()), expected);
}

TEST(FormatDictionary, ReportsTheWholeSizeAndWritesOnlyWhatFits) {
    Dictionary d = Sample();
    std::string whole = Format(d);
    char small[10] = {};
    EXPECT_EQ(FormatDictionary(d, small, 4), whole.size());
    EXPECT_EQ(std::string(small, 5), std::string("3\r\nA") + '\0');
}

void ExpectSameState(const Dictionary& a, const Dictionary& b) {
    EXPECT_EQ(a.Epsilon, b.Epsilon);
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n)
        EXPECT_EQ(a.macros.Macro(n), b.macros.Macro(n)) << "F" << int(n);
    EXPECT_EQ(Describe(a.aliases), Describe(b.aliases));
    for (std::uint8_t s = 1; s <= CommandHistory::Slots; ++s)
        EXPECT_EQ(a.history.Slot(s), b.history.Slot(s)) << "slot " << int(s);
    EXPECT_EQ(a.history.tail, b.history.tail);
    EXPECT_EQ(a.history.head, b.history.head);
    EXPECT_EQ(a.history.recall, b.history.recall);
}

TEST(ParseDictionary, GivesBackWhatWasFormatted) {
    Dictionary d = Sample();
    d.Epsilon = 254;
    d.macros.Macro(3) = std::string_view("  copy a: b: ");
    d.macros.Macro(9) = std::string_view("");
    d.aliases = MakeTable({{"abcdefghijklmnopqrstuvwx", 3, 0}, {"go home", 0, 3}, {"zz top", 9, 1}});
    d.history.Slot(20) = Line(std::string(128, 'q'));
    d.history.tail = 20;
    d.history.head = 20;
    d.history.recall = 19;
    ExpectSameState(Parse(Format(d)), d);
}

TEST(ParseDictionary, ReadsNumbersAfterSpacesControlsAndLineEnds) {
    Dictionary d = Parse("\r\n \t\r\n  +7 and more\r\nF1\r\n");
    EXPECT_EQ(d.Epsilon, 7);
    EXPECT_EQ(d.macros.Macro(1), std::string_view("F1"));
    struct Case {
        const char* line;
        int epsilon;
    } cases[] = {{"0", 1}, {"256", 1}, {"-1", 255}, {"259", 3}, {"4294967299", 3}, {"12\x1A", 12}};
    for (const Case& c : cases) EXPECT_EQ(Parse(File(c.line, {})).Epsilon, c.epsilon) << c.line;
}

TEST(ParseDictionary, FileThatEndsEarlyReadsZerosAndEmptyTexts) {
    Dictionary d;
    d.aliases = MakeTable({{"OLD", 0, 0}});
    d.history.Slot(4) = std::string_view("old line");
    ParseDictionary("", d);
    Dictionary expected;
    expected.Epsilon = 1;
    ExpectSameState(d, expected);
    Dictionary partial = Parse("5\r\nA:\r\nB:");
    EXPECT_EQ(partial.Epsilon, 5);
    EXPECT_EQ(partial.macros.Macro(2), std::string_view("B:"));
    EXPECT_TRUE(partial.macros.Macro(3).Empty());
    EXPECT_EQ(partial.aliases.count, 0);
}

TEST(ParseDictionary, CutsTextsToTheirFields) {
    std::string longLine(200, 'h');
    Dictionary d = Parse(File(
        "3",
        {"   0   0    a word here   ", "   0   0 " + std::string(30, 'w'), "   0   0 " + std::string(23, 'x') + " yz"},
        {longLine, "next"}));
    EXPECT_EQ(Describe(d.aliases),
              "a word here 0 0 | " + std::string(24, 'w') + " 0 0 | " + std::string(23, 'x') + " 0 0");
    EXPECT_EQ(d.history.Slot(1), Line(longLine));
    EXPECT_EQ(d.history.Slot(1).Length(), 128u);
    EXPECT_EQ(d.history.Slot(2), std::string_view("next"));
    Dictionary macros = Parse("3\r\n" + std::string(30, 'm') + "\r\nF2\r\n");
    EXPECT_EQ(macros.macros.Macro(1), Word(std::string(24, 'm')));
    EXPECT_EQ(macros.macros.Macro(2), std::string_view("F2"));
}

TEST(ParseDictionary, AnEntryLineWithoutAWordEndsTheTable) {
    Dictionary d =
        Parse(File("3", {"   0   1 dir", "   1   7   ", "   0   0 DRI", "first history"}, {}, "3\r\n4\r\n2\r\n"));
    EXPECT_EQ(Describe(d.aliases), "dir 1 0");
    EXPECT_EQ(d.history.Slot(1), std::string_view("   0   0 DRI"));
    EXPECT_EQ(d.history.Slot(2), std::string_view("first history"));
    EXPECT_TRUE(d.history.Slot(3).Empty());
    // The two empty history lines left over are skipped by the number reader.
    EXPECT_EQ(d.history.tail, 3);
    EXPECT_EQ(d.history.head, 4);
    EXPECT_EQ(d.history.recall, 2);
}

TEST(ParseDictionary, MalformedNumberEndsWith106AndTheLine) {
    struct Case {
        std::string file;
        const char* place;
    } cases[] = {
        {"x3\r\n", "LoadDictionary line 1"},
        {"\r\n\r\n-\r\n", "LoadDictionary line 3"},
        {"\r\r\n\nx", "LoadDictionary line 4"},  // a lone CR or LF ends a line too
        {File("3", {"   0   0 dir"}, {}, "1\r\n2\r\n1\r\n", "1a"), "LoadDictionary line 12"},
        {File("3", {"  -0   0 dir", "  --1   0 dir"}), "LoadDictionary line 14"},
        {File("3", {}, {}, "1\r\n2\r\nthree\r\n"), "LoadDictionary line 35"},
        {File("3", {"   0"}, {"dir"}), "LoadDictionary line 14"},  // uses is sought on the next line, a history line
    };
    for (const Case& c : cases) {
        Dictionary d;
        try {
            ParseDictionary(c.file, d);
            ADD_FAILURE() << "no error for " << c.place;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, 106);
            EXPECT_EQ(e.place, std::string_view(c.place));
        }
    }
}

TEST(ParseDictionary, KeepsTheFirst255EntriesAndStillFindsTheHistory) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 300; ++i) entries.push_back("   0   0 W" + std::to_string(1000 + i));
    entries[254] = " 300   0 W1255";  // links past the kept entries name nothing
    Dictionary d = Parse(File("3", entries, {"after"}, "2\r\n5\r\n4\r\n"));
    EXPECT_EQ(d.aliases.count, 255);
    EXPECT_EQ(d.aliases.Entry(255).word, std::string_view("W1255"));
    EXPECT_EQ(d.aliases.Entry(255).link, 0);
    EXPECT_EQ(d.history.Slot(1), std::string_view("after"));
    EXPECT_EQ(d.history.head, 5);
}

TEST(ParseDictionary, RepairsTablesThatBreakTheInvariants) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        const char* table;
    } cases[] = {
        {"link beyond the table", {"   4   0 A", "  -1   0 B", "   1   0 c"}, "A 0 0 | B 0 0 | c 0 1"},
        {"out of order", {"   3   1 B", "   0   2 a", "   2   3 c"}, "a 2 0 | B 1 3 | c 3 1"},
        {"duplicates", {"   0   4 dir", "   3   5 DRI", "   0   6 DIR", "   3   7 dri"}, "dir 4 0 | DRI 5 1"},
        {"link to itself", {"   0   0 a", "   2   0 B"}, "a 0 0 | B 0 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(Parse(File("3", c.entries)).aliases), c.table) << c.what;
}

TEST(ParseDictionary, TakesHistoryIndicesOutside1To20As1) {
    Dictionary d = Parse(File("3", {}, {}, "0\r\n21\r\n-236\r\n"));
    EXPECT_EQ(d.history.tail, 1);
    EXPECT_EQ(d.history.head, 1);
    EXPECT_EQ(d.history.recall, 20);  // -236 keeps its low 8 bits, 20
}

}  // namespace
}  // namespace zu
