// The screen model against what a terminal shows for a program's bytes:
// the rows' text and the cursor after each input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenModel.hpp"

namespace zu::screen {
namespace {

std::vector<std::string> AllRows(const ScreenModel& model) {
    std::vector<std::string> rows;
    for (int row = 0; row < model.Rows(); ++row) rows.push_back(model.RowText(row));
    return rows;
}

// The model holds what it is fed until it is looked at; this draws each
// piece on its own, as a program's separate writes are drawn when zu looks
// in between.
void FeedDrawn(ScreenModel& model, std::string_view bytes) {
    model.Feed(bytes);
    (void)model.Cursor();
}

Cell Glyph(char32_t c) {
    Cell cell;
    cell.chars[0] = c;
    return cell;
}

Cell BlankOn(Colour background) {
    Cell cell;
    cell.background = background;
    return cell;
}

struct ScreenCase {
    std::string bytes;
    std::vector<std::string> rows;  // on a screen of 4 rows of 10 columns
    Position cursor;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.bytes); }

class ScreenCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCases, RowsAndCursor) {
    ScreenModel model(4, 10);
    model.Feed(GetParam().bytes);
    EXPECT_EQ(AllRows(model), GetParam().rows);
    EXPECT_EQ(model.Cursor(), GetParam().cursor);
}

INSTANTIATE_TEST_SUITE_P(TextAndControls, ScreenCases,
                         ::testing::Values(ScreenCase{"hello", {"hello", "", "", ""}, {0, 5}},
                                           ScreenCase{"abcdefghijKL", {"abcdefghij", "KL", "", ""}, {1, 2}},
                                           // The last column holds the cursor until the next character wraps.
                                           ScreenCase{"abcdefghij", {"abcdefghij", "", "", ""}, {0, 9}},
                                           ScreenCase{"abcdefghij\r\n", {"abcdefghij", "", "", ""}, {1, 0}},
                                           ScreenCase{"abc\rX", {"Xbc", "", "", ""}, {0, 1}},
                                           ScreenCase{"ab\r\ncd", {"ab", "cd", "", ""}, {1, 2}},
                                           ScreenCase{"ab\ncd", {"ab", "  cd", "", ""}, {1, 4}},
                                           ScreenCase{"abc\b\bX", {"aXc", "", "", ""}, {0, 2}},
                                           ScreenCase{"\bX", {"X", "", "", ""}, {0, 1}},
                                           ScreenCase{"a\tb", {"a       b", "", "", ""}, {0, 9}},
                                           ScreenCase{"\t\t\tz", {"         z", "", "", ""}, {0, 9}},
                                           ScreenCase{"1\r\n2\r\n3\r\n4\r\n5", {"2", "3", "4", "5"}, {3, 1}},
                                           ScreenCase{"1\r\n2\r\n3\r\n4\r\n\r\n", {"3", "4", "", ""}, {3, 0}},
                                           ScreenCase{"123456789012345678901234567890123456789012345",
                                                      {"1234567890", "1234567890", "1234567890", "12345"},
                                                      {3, 5}}));

INSTANTIATE_TEST_SUITE_P(Erasing, ScreenCases,
                         ::testing::Values(ScreenCase{"abcdef\x1b[3G\x1b[K", {"ab", "", "", ""}, {0, 2}},
                                           ScreenCase{"abcdef\x1b[3G\x1b[1K", {"   def", "", "", ""}, {0, 2}},
                                           ScreenCase{"abcdef\x1b[3G\x1b[2K", {"", "", "", ""}, {0, 2}},
                                           ScreenCase{"abcdef\x1b[3G\x1b[2X", {"ab  ef", "", "", ""}, {0, 2}},
                                           ScreenCase{"a\r\nbcd\r\ne\x1b[2;2H\x1b[J", {"a", "b", "", ""}, {1, 1}},
                                           ScreenCase{"a\r\nbcd\r\ne\x1b[2;2H\x1b[1J", {"", "  d", "e", ""}, {1, 1}},
                                           ScreenCase{"a\r\nbcd\r\ne\x1b[2J", {"", "", "", ""}, {2, 1}}));

INSTANTIATE_TEST_SUITE_P(CursorMoves, ScreenCases,
                         ::testing::Values(ScreenCase{"\x1b[2;3HX", {"", "  X", "", ""}, {1, 3}},
                                           ScreenCase{"\x1b[99;99H", {"", "", "", ""}, {3, 9}},
                                           ScreenCase{"\x1b[3;5H\x1b[2A\x1b[3DX", {" X", "", "", ""}, {0, 2}},
                                           ScreenCase{"\x1b[B\x1b[4CX\x1b[9B", {"", "    X", "", ""}, {3, 5}},
                                           ScreenCase{"ab\x1b"
                                                      "7\r\n\x1b"
                                                      "8c",
                                                      {"abc", "", "", ""},
                                                      {0, 3}}));

// Partial scrolls: insert and delete characters and lines, scrolling regions.
INSTANTIATE_TEST_SUITE_P(
    Scrolling, ScreenCases,
    ::testing::Values(
        ScreenCase{"abcdef\x1b[1;2H\x1b[2@", {"a  bcdef", "", "", ""}, {0, 1}},
        ScreenCase{"abcdef\x1b[1;2H\x1b[2P", {"adef", "", "", ""}, {0, 1}},
        ScreenCase{"a\r\nb\r\nc\r\nd\x1b[2;1H\x1b[L", {"a", "", "b", "c"}, {1, 0}},
        ScreenCase{"a\r\nb\r\nc\r\nd\x1b[2;1H\x1b[2M", {"a", "d", "", ""}, {1, 0}},
        ScreenCase{"a\r\nb\r\nc\r\nd\x1b[2;3r\x1b[3;1H\nX", {"a", "c", "X", "d"}, {2, 1}},
        ScreenCase{"a\r\nb\r\nc\r\nd\x1b[2;3r\x1b[2;1H\x1bMX", {"a", "X", "b", "d"}, {1, 1}},
        ScreenCase{"a\r\nb\r\nc\r\nd\x1b[2;3r\x1b[3;1H\x1b[S", {"a", "c", "", "d"}, {2, 0}},
        // Left and right margins: only their columns scroll.
        ScreenCase{"abcdef\r\nghijkl\x1b[?69h\x1b[2;4s\x1b[1;2r\x1b[2;2H\n", {"ahijef", "g   kl", "", ""}, {1, 1}}));

TEST(ScreenModel, AttributesAndColoursAreStored) {
    ScreenModel model(2, 10);
    model.Feed("\x1b[1;3;4;5;7;9;31;42mA\x1b[0mB\x1b[38;5;200;48;2;1;2;3mC\x1b[22;39mD");
    const Cell& a = model.At(0, 0);
    EXPECT_TRUE(a.attributes.bold && a.attributes.italic && a.attributes.blink && a.attributes.reverse &&
                a.attributes.strike);
    EXPECT_EQ(a.attributes.underline, 1);
    EXPECT_EQ(a.foreground, (Colour{ColourKind::Indexed, 1}));
    EXPECT_EQ(a.background, (Colour{ColourKind::Indexed, 2}));
    EXPECT_EQ(model.At(0, 1), Glyph(U'B'));
    EXPECT_EQ(model.At(0, 2).foreground, (Colour{ColourKind::Indexed, 200}));
    EXPECT_EQ(model.At(0, 2).background, (Colour{ColourKind::Rgb, 0, 1, 2, 3}));
    EXPECT_EQ(model.At(0, 3).foreground, Colour{});
    EXPECT_EQ(model.At(0, 3).background, (Colour{ColourKind::Rgb, 0, 1, 2, 3}));
}

TEST(ScreenModel, ErasingPaintsThePensBackground) {
    ScreenModel model(2, 10);
    model.Feed("ab\x1b[44m\x1b[K\x1b[0m\r\n\x1b[41m\x1b[2K");
    EXPECT_EQ(model.At(0, 1).background, Colour{});
    EXPECT_EQ(model.At(0, 2).background, (Colour{ColourKind::Indexed, 4}));
    EXPECT_EQ(model.At(0, 9).background, (Colour{ColourKind::Indexed, 4}));
    EXPECT_EQ(model.At(1, 0).background, (Colour{ColourKind::Indexed, 1}));
    EXPECT_EQ(model.At(1, 9), BlankOn(Colour{ColourKind::Indexed, 1}));
    model.Feed("\x1b[0m\r\n\r\n");  // scrolled in with the default background
    EXPECT_EQ(model.At(1, 9), Cell{});
}

TEST(ScreenModel, CharactersSplitAcrossFeedsAreWholeOnTheScreen) {
    const std::string text = "\xc3\xa9\xe4\xb8\x80\xf0\x9f\x98\x80z";  // é 一 😀 z
    ScreenModel model(2, 10);
    for (char byte : text) FeedDrawn(model, std::string_view(&byte, 1));
    EXPECT_EQ(model.RowText(0), text);
    EXPECT_EQ(model.Cursor(), (Position{0, 6}));
}

struct WideCase {
    std::string bytes;
    std::vector<int> widths;  // of the first row's cells, on a screen of 2 rows of 6 columns
    std::vector<std::string> rows;
    Position cursor;
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.bytes); }

class WideCases : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideCases, TwoCellsEach) {
    ScreenModel model(2, 6);
    model.Feed(GetParam().bytes);
    std::vector<int> widths;
    for (int column = 0; column < model.Columns(); ++column) widths.push_back(model.At(0, column).width);
    EXPECT_EQ(widths, GetParam().widths);
    EXPECT_EQ(AllRows(model), GetParam().rows);
    EXPECT_EQ(model.Cursor(), GetParam().cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Wide, WideCases,
    ::testing::Values(
        WideCase{"\xe4\xb8\x80\xe4\xba\x8c", {2, 0, 2, 0, 1, 1}, {"\xe4\xb8\x80\xe4\xba\x8c", ""}, {0, 4}},
        WideCase{"a\xf0\x9f\x98\x80"
                 "b",
                 {1, 2, 0, 1, 1, 1},
                 {"a\xf0\x9f\x98\x80"
                  "b",
                  ""},
                 {0, 4}},
        // No room for both halves in the last column: it wraps.
        WideCase{"abcde\xe4\xb8\x80", {1, 1, 1, 1, 1, 1}, {"abcde", "\xe4\xb8\x80"}, {1, 2}},
        WideCase{"abcd\xe4\xb8\x80", {1, 1, 1, 1, 2, 0}, {"abcd\xe4\xb8\x80", ""}, {0, 4}},
        // Overwriting either half leaves the other one blank.
        WideCase{"\xe4\xb8\x80\x1b[1;2HX", {1, 1, 1, 1, 1, 1}, {" X", ""}, {0, 2}},
        WideCase{"\xe4\xb8\x80\x1b[1;1HX", {1, 1, 1, 1, 1, 1}, {"X", ""}, {0, 1}},
        WideCase{"a\xe4\xb8\x80\x1b[1;1H\xe4\xba\x8c", {2, 0, 1, 1, 1, 1}, {"\xe4\xba\x8c", ""}, {0, 2}},
        WideCase{"\xe4\xb8\x80\xe4\xba\x8c\x1b[1;2H\xe4\xb8\x89", {1, 2, 0, 1, 1, 1}, {" \xe4\xb8\x89", ""}, {0, 3}},
        WideCase{"\xe4\xb8\x80\xe4\xba\x8c\x1b[1;2H\x1b[K", {1, 1, 1, 1, 1, 1}, {"", ""}, {0, 1}},
        WideCase{"\xe4\xb8\x80\xe4\xba\x8c\x1b[1;2H\x1b[P", {1, 2, 0, 1, 1, 1}, {" \xe4\xba\x8c", ""}, {0, 1}},
        WideCase{
            "\xe4\xb8\x80\xe4\xba\x8c\x1b[1;1H\x1b[@", {1, 2, 0, 2, 0, 1}, {" \xe4\xb8\x80\xe4\xba\x8c", ""}, {0, 0}},
        WideCase{"ab\xe4\xb8\x80\xe4\xba\x8c\x1b[1;1H\x1b[@", {1, 1, 1, 2, 0, 1}, {" ab\xe4\xb8\x80", ""}, {0, 0}}));

TEST(ScreenModel, CombiningMarksJoinTheirCharacter) {
    ScreenModel model(2, 10);
    model.Feed("e\xcc\x81x");
    EXPECT_EQ(model.At(0, 0).chars[0], U'e');
    EXPECT_EQ(model.At(0, 0).chars[1], U'\u0301');
    EXPECT_EQ(model.At(0, 0).chars[2], U'\0');
    EXPECT_EQ(model.RowText(0), "e\xcc\x81x");
    EXPECT_EQ(model.Cursor(), (Position{0, 2}));
    model.Feed("\r\na");
    model.Feed("\xcc\x88");  // in a later read
    EXPECT_EQ(model.RowText(1), "a\xcc\x88");
    EXPECT_EQ(model.Cursor(), (Position{1, 1}));
}

TEST(ScreenModel, ManyCombiningMarksKeepTheFirstOnes) {
    ScreenModel model(2, 10);
    std::string text = "o";
    for (int i = 0; i < 9; ++i) text += "\xcc\x81";
    model.Feed(text + "k");
    EXPECT_EQ(model.At(0, 0).chars[Cell::MaxChars - 1], U'\u0301');
    EXPECT_EQ(model.At(0, 1).chars[0], U'k');
    EXPECT_EQ(model.Cursor(), (Position{0, 2}));
}

// libvterm gives U+0080..U+009F the width -1 and would walk the cursor off the
// left edge; the model leaves them out, in one read or split over two.
TEST(ScreenModel, C1CharactersInUtf8TakeNoPlace) {
    ScreenModel model(2, 10);
    model.Feed(
        "a\xc2\x85"
        "b\xc2\x9f\xc2\x80");
    model.Feed("c\xc2");
    model.Feed(
        "\x90"
        "d\xc2");
    model.Feed("\xa9");  // the next character after U+009F is an ordinary one
    EXPECT_EQ(model.RowText(0), "abcd\xc2\xa9");
    EXPECT_EQ(model.Cursor(), (Position{0, 5}));
}

// One U+FFFD for each piece of a sequence that cannot go on, however the
// bytes were cut into reads.
TEST(ScreenModel, IllFormedUtf8ReadsAsReplacements) {
    const std::string bytes =
        "\xe4\xb8"
        "a\xff"
        "b\xf4\x90\x80"
        "c\xed\xa0\x80"
        "d\xc0\xaf\xe4\xb8\x80";
    const std::string r = "\xef\xbf\xbd";
    const std::string expected = r + "a" + r + "b" + r + r + r + "c" + r + r + r + "d" + r + r + "\xe4\xb8\x80";
    ScreenModel whole(2, 40);
    whole.Feed(bytes);
    EXPECT_EQ(whole.RowText(0), expected);
    ScreenModel byteByByte(2, 40);
    for (char byte : bytes) byteByByte.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(byteByByte.RowText(0), expected);
    EXPECT_EQ(byteByByte.Cursor(), whole.Cursor());
}

TEST(ScreenModel, ACharacterCutByAnEscapeIsAReplacement) {
    ScreenModel model(2, 10);
    model.Feed("\xe4\xb8\x1b[1mx");
    EXPECT_EQ(model.RowText(0), "\xef\xbf\xbdx");
    EXPECT_TRUE(model.At(0, 1).attributes.bold);
}

// libvterm's own REP never ends when the character took no column; the
// model prints the character again, as xterm does, wrapping at the edge.
struct RepeatCase {
    std::string bytes;
    std::vector<std::string> rows;  // on a screen of 2 rows of 10 columns
    Position cursor;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.bytes); }

class RepeatCases : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatCases, TheLastCharacterAgain) {
    ScreenModel model(2, 10);
    model.Feed(GetParam().bytes);
    EXPECT_EQ(AllRows(model), GetParam().rows);
    EXPECT_EQ(model.Cursor(), GetParam().cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Repeat, RepeatCases,
    ::testing::Values(RepeatCase{"\x1b[b", {"", ""}, {0, 0}}, RepeatCase{"\x1b[5bx", {"x", ""}, {0, 1}},
                      RepeatCase{"a\x1b[3b", {"aaaa", ""}, {0, 4}}, RepeatCase{"a\x1b[b", {"aa", ""}, {0, 2}},
                      RepeatCase{"a\x1b[0;7b", {"aa", ""}, {0, 2}},
                      RepeatCase{"a\x1b[12b", {"aaaaaaaaaa", "aaa"}, {1, 3}},
                      RepeatCase{"\xe4\xb8\x80\x1b[2b", {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80", ""}, {0, 6}},
                      RepeatCase{"e\xcc\x81\x1b[1b",
                                 {"e\xcc\x81"
                                  "e\xcc\x81",
                                  ""},
                                 {0, 2}},
                      RepeatCase{"a\x1b[1;5H\xcc\x81\x1b[4b", {"a", ""}, {0, 4}},
                      RepeatCase{"a\x1b[1;5H\xe1\x85\xa0\x1b[3b", {"a", ""}, {0, 4}},
                      RepeatCase{"a\x1b[2\rb", {"aa", ""}, {0, 2}},
                      RepeatCase{"a\x1b[2\x18"
                                 "b",
                                 {"ab", ""},
                                 {0, 2}},
                      RepeatCase{"a\x1b[?2b", {"a", ""}, {0, 1}}, RepeatCase{"a\x1b[2 b", {"a", ""}, {0, 1}},
                      RepeatCase{"a\x1b(*\n[2b", {"a", " aa"}, {1, 3}}));

TEST(ScreenModel, ARepeatShowsWhatPrintingTheCharacterAsOftenWould) {
    for (const std::string glyph : {"x", "\xe4\xb8\x80"}) {
        for (int count : {1, 6, 7, 20, 21, 22, 23, 24, 25, 26, 27, 28, 999, 1000000}) {
            ScreenModel repeated(3, 7);
            repeated.Feed("\x1b[2;3H" + glyph + "\x1b[" + std::to_string(count) + "b");
            ScreenModel printed(3, 7);
            std::string text = "\x1b[2;3H";
            for (int i = 0; i <= count; ++i) text += glyph;
            printed.Feed(text);
            EXPECT_EQ(AllRows(repeated), AllRows(printed)) << count;
            EXPECT_EQ(repeated.Cursor(), printed.Cursor()) << count;
        }
    }
}

TEST(ScreenModel, ARepeatSplitAcrossFeedsIsStillARepeat) {
    const std::string bytes = "ab\x1b[12;1b";
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        ScreenModel model(2, 10);
        FeedDrawn(model, bytes.substr(0, split));
        FeedDrawn(model, bytes.substr(split));
        EXPECT_EQ(AllRows(model), (std::vector<std::string>{"abbbbbbbbb", "bbbb"})) << "split at " << split;
    }
}

// libvterm stores parameters past its 16th beyond its array.
TEST(ScreenModel, ParametersPastTheSixteenthAreIgnored) {
    std::string sgr = "\x1b[";
    for (int i = 0; i < 15; ++i) sgr += "0;";
    sgr += "1";  // the 16th: bold
    for (int i = 0; i < 40; ++i) sgr += i % 2 ? ";7" : ":7";
    ScreenModel model(2, 10);
    model.Feed(sgr + "mx");
    EXPECT_EQ(model.RowText(0), "x");
    EXPECT_TRUE(model.At(0, 0).attributes.bold);
    EXPECT_FALSE(model.At(0, 0).attributes.reverse);
}

// The model writes runs of plain ASCII into its grid itself; fed a byte at
// a time it never does (a run of one is libvterm's), so both must agree,
// whatever the character sets, modes and margins say.
TEST(ScreenModel, PlainTextWrittenDirectlyShowsAsLibvtermWouldDrawIt) {
    const std::string cases[] = {
        "\x1b(0lqqqqqqqqk\x1b(Babcdefgh",                // line drawing, then ASCII again
        "\x1b)0\x0eqqqqqqqq\x0fqqqqqqqq",                // shifted out to a line-drawing G1
        "\x1b*0\x1bNqqqqqqqq\x1bnqqqqqqq\x1bo qqqqqqq",  // single shift, G2 and G3 shifted in
        "\x1b(Zqqqq\x1b(0\x1b(Zqqqqqqqq",                // a final libvterm does not know keeps the set
        "abcdefgh\r\x1b[4hXYZWVUTS\x1b[4lxyzwvuts",      // insert mode
        "abcdefgh\r\x1b[4;2hXYZWVUTS\x1b[2;4lxyzwvuts",  // SM and RM: the first parameter counts
        "0123456789012345678901234567890123456789",      // wrapping rows
        "1234567\xe4\xb8\x80"
        "abcdefghijk\b\b\b\bABCDEFGH",                                     // a wide character at the edge, then back
        "\x1b[?69h\x1b[3;7s\x1b[1;3Habcdefghijklmnop",                     // left and right margins
        "\x1b#6abcdefghijklmnop",                                          // a double-width row
        "abcdefgh\xcc\x81ijklmnop\x1b[1mqrs\xcc\x81",                      // combining marks after runs
        "abcdefgh\x1b[3bijklmn\x1b[b",                                     // REP after a run
        "\x1b[2;3r\x1b[?6habcdefghijklmnopqrstuvwxyz",                     // origin mode in a scrolling region
        "\x1b]0;abcdefghijklmn\aopqrstuv\x1bP+qabcdefgh\x1b\\xyzxyzxy",    // strings are no text
        "\x1b[1;31mabcdefghij\x1b[0m\x1b[5;20Habcdefghij\x1b[2Kklmnopqr",  // colours, erasing
        "abcdefghij\x1b"
        "7\r\x1b"
        "8klmnopqr",                           // the cursor saved at the edge
        "\x1b[1;9Habcdefgh\x1b[1;8Habcdefgh",  // starting near the edge
        "\x1b"
        "cabcdefgh\x1b(0\x1b"
        "cqqqqqqqq",                           // RIS
        "\x1b(0\xe4\xb8\x80xqqqqqq\xc3\xa9q",  // line drawing right after characters beyond ASCII
    };
    for (const std::string& bytes : cases) {
        ScreenModel whole(4, 10);
        whole.Feed(bytes);
        ScreenModel byByte(4, 10);
        for (char byte : bytes) FeedDrawn(byByte, std::string_view(&byte, 1));
        EXPECT_EQ(AllRows(whole), AllRows(byByte)) << ::testing::PrintToString(bytes);
        EXPECT_EQ(whole.Cursor(), byByte.Cursor()) << ::testing::PrintToString(bytes);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 10; ++column)
                EXPECT_EQ(whole.At(row, column), byByte.At(row, column))
                    << ::testing::PrintToString(bytes) << " at " << row << "," << column;
    }
}

// A flood of lines fed at once is drawn only where it stays on the screen;
// it must end as the same bytes drawn one at a time do: cells, colours and
// the cursor, and what comes after (a repeat, an erase in the pen's colour).
TEST(ScreenModel, AFloodOfLinesEndsAsDrawingEveryLineWould) {
    std::string listing;
    for (int i = 0; i < 120; ++i)
        listing += "\x1b[0m\x1b[01;3" + std::to_string(i % 8) + "mdir" + std::to_string(i) + "\x1b[0m  file\t\xc3\xa9\r\n";
    std::string bare;  // line feeds alone keep the column
    for (int i = 0; i < 60; ++i) bare += "line " + std::to_string(i) + "\n";
    std::string plain;  // no reset: the colours before go on
    for (int i = 0; i < 60; ++i) plain += "row " + std::to_string(i) + "\r\n";
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "\xe4\xb8\x80\xe4\xb8\x80 abcdefghijklmnopqrstuvwxyz\r\n";
    // A wrap pending at the last column stays over a line feed that
    // scrolls, not over one that moves down: the row the flood's first
    // lines leave the cursor on decides where the last letter goes.
    const std::string pendingWrap = std::string(30, '\t') + "X" + std::string(70, '\n') + "Y";
    // What was drawn before, then the flood in one feed.
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[99H\x1b[A", "a\r\n" + pendingWrap},  // one line before it, from the row above the bottom
        {"\x1b[H", "a\r\n" + pendingWrap},           // and from the top
        {"\x1b[99H\x1b[A", plain + pendingWrap},
        {"old text\x1b[3;5Hmore", listing + "tail"},
        {"\x1b[44m", listing.substr(listing.find("\x1b[0m  file")) + listing + "\x1b[41mred\x1b[K"},
        {"", listing + "x\x1b[7b"},                                      // REP repeats the flood's last character
        {"", listing + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\x1b[3b"},  // and after empty lines
        {"\x1b[2;4r", listing + "after"},                                 // a scrolling region
        {"\x1b[2;4r\x1b[r", listing + "after"},                           // set and cleared
        {"\x1b]0;title ", listing + "\a" + listing},                      // a title takes the first lines
        {"abc\x1b[", listing},                                           // inside a sequence
        {"abc\x1b[", plain + plain},                                     // ended by the flood's first letter
        {"\x1b]0;title ", plain + "\a" + plain + plain + plain},          // a title ended inside the flood
        {std::string(2000, 'X') + "\x1b[H", plain + plain},               // from the top of a full screen
        {"\x1b[?1049h", listing + "\x1b[?1049l" + listing},               // the alternate screen
        {"\x1b(0", listing + "\x1b(B" + listing},                         // line drawing
        {"\x1b[4h", listing + "\x1b[4l"},                                 // insert mode
        {"\x1b[?69h\x1b[2;5s", listing},                                  // left and right margins
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", bare + bare},
        {"wrapped at the edge", listing + bare + bare},                   // a column kept by bare line feeds
        {"\x1b[44m", plain + "\x1b[1;33m" + plain + "\x1b[K" + plain + "end\x1b[K"},
        {"", wide + listing + wide},
        {"", listing + "\x1b[5;1H\x1b[1J" + listing.substr(0, 400)},
    };
    for (const auto& [rows, columns] : {std::pair{5, 20}, std::pair{24, 80}, std::pair{1, 7}}) {
        for (const auto& [before, flood] : cases) {
            ScreenModel whole(rows, columns);
            FeedDrawn(whole, before);
            whole.Feed(flood);
            ScreenModel byByte(rows, columns);
            for (char byte : before + flood) FeedDrawn(byByte, std::string_view(&byte, 1));
            const std::string label = std::to_string(rows) + "x" + std::to_string(columns) + " " + before;
            ASSERT_EQ(whole.Cursor(), byByte.Cursor()) << ::testing::PrintToString(label);
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    ASSERT_EQ(whole.At(row, column), byByte.At(row, column))
                        << ::testing::PrintToString(label) << " at " << row << "," << column;
        }
    }
}

// The cursor noted after some bytes is where they left it, however many
// lines were fed after them and passed over.
TEST(ScreenModel, TheNotedCursorIsWhereTheBytesBeforeItLeftIt) {
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += "line " + std::to_string(i) + "\r\n";
    ScreenModel model(5, 20);
    model.Feed("first\r\nab");
    model.NoteCursor();
    EXPECT_EQ(model.NotedCursor(), (Position{1, 2}));
    model.Feed(lines + "x");
    model.NoteCursor();
    model.Feed(lines + "y");
    EXPECT_EQ(model.NotedCursor(), (Position{4, 1}));
    EXPECT_EQ(model.Cursor(), (Position{4, 1}));
    EXPECT_EQ(model.RowText(4), "y");
}

TEST(ScreenModel, TheAlternateScreenComesAndGoesWithItsOwnCells) {
    ScreenModel model(3, 10);
    model.Feed("one\r\ntwo");
    model.Feed("\x1b[?1049h");
    EXPECT_TRUE(model.AlternateScreen());
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"", "", ""}));
    model.Feed("\x1b[Hfull\r\nscreen\x1b[3;1Hstatus");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"full", "screen", "status"}));
    model.Feed("\x1b[?1049l");
    EXPECT_FALSE(model.AlternateScreen());
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"one", "two", ""}));
    EXPECT_EQ(model.Cursor(), (Position{1, 3}));
    model.Feed("\x1b[?1047h");  // the screen without the cursor
    EXPECT_TRUE(model.AlternateScreen());
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"", "", ""}));
    model.Feed("x\x1b[?1047l");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"one", "two", ""}));
}

TEST(ScreenModel, CursorVisibility) {
    ScreenModel model(2, 10);
    EXPECT_TRUE(model.CursorVisible());
    model.Feed("\x1b[?25l");
    EXPECT_FALSE(model.CursorVisible());
    model.Feed("\x1b[?25h");
    EXPECT_TRUE(model.CursorVisible());
}

TEST(ScreenModel, BiggerKeepsEverythingWhereItWas) {
    ScreenModel model(3, 5);
    model.Feed("abcde\r\nfg\r\nhi");
    model.Resize(5, 8);
    EXPECT_EQ(model.Rows(), 5);
    EXPECT_EQ(model.Columns(), 8);
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"abcde", "fg", "hi", "", ""}));
    EXPECT_EQ(model.Cursor(), (Position{2, 2}));
    model.Feed("jklmnopqr");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"abcde", "fg", "hijklmno", "pqr", ""}));
}

TEST(ScreenModel, SmallerKeepsTheCursorsRowAndTheCursorInside) {
    ScreenModel model(4, 8);
    model.Feed("one\r\ntwo\r\nthree\r\nfour5678");
    model.Resize(2, 4);
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"thre", "four"}));
    EXPECT_EQ(model.Cursor(), (Position{1, 3}));
    model.Feed("\r\nx");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"four", "x"}));
}

TEST(ScreenModel, SmallerWithTheCursorHighKeepsTheTopRows) {
    ScreenModel model(4, 8);
    model.Feed("top\r\nnext\r\nlow\x1b[1;2H");
    model.Resize(2, 8);
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"top", "next"}));
    EXPECT_EQ(model.Cursor(), (Position{0, 1}));
}

TEST(ScreenModel, AWideCharacterCutByTheNewEdgeIsBlank) {
    ScreenModel model(2, 6);
    model.Feed("ab\xe4\xb8\x80\xe4\xba\x8c\x1b[1;1H");
    model.Resize(2, 3);
    EXPECT_EQ(model.RowText(0), "ab");
    EXPECT_EQ(model.At(0, 2).width, 1);
}

TEST(ScreenModel, ResizingKeepsTheOtherScreen) {
    ScreenModel model(3, 6);
    model.Feed("shell\x1b[?1049hvim");
    model.Resize(4, 8);
    model.Feed("\x1b[?1049l");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"shell", "", "", ""}));
}

// A margin beyond the new edge made libvterm scroll a region of negative
// height; the margins go, as in xterm, and the cursor stays.
TEST(ScreenModel, ANewSizeClearsTheMargins) {
    ScreenModel model(6, 12);
    model.Feed("\x1b[4;5r\x1b[?69h\x1b[6;9s\x1b[?69l\x1b[5;3H");
    model.Resize(2, 4);
    EXPECT_EQ(model.Cursor(), (Position{1, 2}));
    model.Feed("ab\r\ncdefgh");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"cdef", "gh"}));
    model.Resize(1, 1);
    model.Feed("x\r\ny");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"y"}));
}

// libvterm restores a cursor saved on a bigger screen past the new edge, and
// the model would write text there; it stays on the last row and column.
TEST(ScreenModel, ACursorSavedOnABiggerScreenIsRestoredOnTheScreen) {
    for (const std::string restore : {"\x1b" "8", "\x1b[u", "\x1b[?1049l"}) {
        ScreenModel model(6, 20);
        model.Feed(restore == "\x1b[?1049l" ? "\n\n\n\x1b[3;15H\x1b[?1049h" : "\n\n\n\x1b[3;15H\x1b" "7");
        model.Resize(2, 10);
        model.Feed(restore + "abcdefgh");
        // From the last column: one letter, then the rest wrapped onto a row scrolled in.
        EXPECT_EQ(AllRows(model), (std::vector<std::string>{"         a", "bcdefgh"}))
            << ::testing::PrintToString(restore);
        EXPECT_EQ(model.Cursor(), (Position{1, 7})) << ::testing::PrintToString(restore);
    }
}

TEST(ScreenModel, ASizeBelowOneIsOne) {
    ScreenModel model(0, 0);
    model.Feed("ab\r\ncd");
    EXPECT_EQ(model.Rows(), 1);
    EXPECT_EQ(model.Columns(), 1);
    EXPECT_EQ(model.Cursor(), (Position{0, 0}));
    model.Resize(-3, 2);
    EXPECT_EQ(model.Columns(), 2);
}

TEST(ScreenModel, RowTextDropsTrailingBlanksOnly) {
    ScreenModel model(3, 10);
    model.Feed("ab   \r\n\x1b[5Gx  y \r\n \t ");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"ab", "    x  y", ""}));
}

TEST(ScreenModel, TextBetweenJoinsRows) {
    ScreenModel model(3, 10);
    model.Feed("first line\r\nsecond\r\nthird");
    EXPECT_EQ(model.TextBetween({0, 6}, {2, 3}), "line\nsecond\nthi");
    EXPECT_EQ(model.TextBetween({1, 0}, {2, 0}), "second");
    EXPECT_EQ(model.TextBetween({0, 0}, {model.Rows(), 0}), "first line\nsecond\nthird");
    EXPECT_EQ(model.TextBetween({2, 0}, {1, 0}), "");
}

TEST(ScreenModel, MegabytesInOneFeed) {
    ScreenModel model(2, 5);
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += "\xc3\xa9";  // é, cut anywhere
    model.Feed(text + "\r\n\xe4\xb8\x80z");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xe4\xb8\x80z"}));
}

// libvterm would answer an unknown DECRQSS through a printf format that
// reads a length as a string (the sanitizers see it).
TEST(ScreenModel, TextAfterADeviceStringIsText) {
    ScreenModel model(2, 20);
    model.Feed("\x1bP$qm\a$q \x1bPx\x18$q");
    EXPECT_EQ(model.RowText(0), "$q $q");
}

// libvterm passes over a byte beyond ASCII in a device string (here one not
// UTF-8, which the model makes U+FFFD) and a NUL, and so reads $q where a q
// follows them.
TEST(ScreenModel, AQueryAcrossSkippedBytesIsNotAnswered) {
    ScreenModel model(2, 10);
    model.Feed(std::string("\x1bP$q$\0\xa9q;\x1b\\ok", 13));
    EXPECT_EQ(model.RowText(0), "ok");
}

TEST(ScreenModel, QueriesAreNotAnswered) {
    ScreenModel model(2, 10);
    model.Feed(
        "\x1b[6n\x1b[c\x1b[>c\x1b[5n\x1bP$qm\x1b\\\x1bP$qzz\x1b\\\x1bP\n$\rq?\a\x1bP\xa9$qzz\x1b\\\x1bPp\xa9$q;"
        "\x1b\\\x1bPx\x01$qzz\x1b\\ok");
    EXPECT_EQ(AllRows(model), (std::vector<std::string>{"", "ok"}));
}

}  // namespace
}  // namespace zu::screen
