// The renderer's output replayed into libvterm and compared with the
// machine's screen: glyphs, colours, renditions, cursor place and shape.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"
#include "machine/Cp437.hpp"
#include "terminal/PtyTerminal.hpp"
#include "terminal/VtermScreen.hpp"

namespace zu::test {
namespace {

using machine::Cell;

// ANSI colour numbers of the CGA colours, by name.
enum Ansi : int { Black = 0, Red = 1, Green = 2, Brown = 3, Blue = 4, Magenta = 5, Cyan = 6, Grey = 7 };
constexpr int AnsiOfCga[8] = {Black, Blue, Green, Cyan, Red, Magenta, Brown, Grey};

struct Expected {
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
};

Expected ColourExpectation(std::uint8_t attribute, bool sixteenColours) {
    Expected e;
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    e.blink = (attribute & 0x80) != 0;
    if (fg == 7 && bg == 0) return e;
    if (fg == 15 && bg == 0 && !sixteenColours) {
        e.bold = true;
        return e;
    }
    e.foreground = AnsiOfCga[fg & 7] + (sixteenColours && fg > 7 ? 8 : 0);
    e.bold = !sixteenColours && fg > 7;
    e.background = AnsiOfCga[bg];
    return e;
}

int IndexOf(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    void Open(const char* termName, std::uint8_t mode = 3, int columns = 80, int rows = 25) {
        machine_ = std::make_unique<TestMachine>(mode);
        pty_ = std::make_unique<PtyTerminal>(termName, columns, rows);
        vterm_ = std::make_unique<VtermScreen>(rows, columns);
    }
    machine::Video& Video() { return machine_->screen(); }
    // Flushes and returns the bytes the terminal got; the emulator sees them too.
    std::string Show() {
        pty_->Session().Screen().Flush(terminal::TextScreen(machine_->machine().Mem(), Video()));
        std::string bytes = pty_->TakeOutput();
        vterm_->Feed(bytes);
        return bytes;
    }
    void SetShape(std::uint8_t start, std::uint8_t end) {
        Registers r;
        r.set_ah(0x01);
        r.set_ch(start);
        r.set_cl(end);
        Video().Handle(r);
    }
    void FillWithEveryAttributeAndGlyph() {
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < Video().Columns(); ++column) {
                int n = row * Video().Columns() + column;
                Video().SetCell(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                                {static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>((n * 7 + row) % 256)});
            }
    }
    void ExpectColourScreenMatches(bool sixteenColours) {
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < Video().Columns(); ++column) {
                Cell cell = Video().CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
                VtermCell shown = vterm_->Cell(row, column);
                Expected e = ColourExpectation(cell.attribute, sixteenColours);
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column << " byte "
                                                  << int(cell.character) << " attribute " << int(cell.attribute));
                char32_t glyph = machine::Cp437ToUnicode[cell.character];
                ASSERT_EQ(shown.character, glyph);
                ASSERT_EQ(IndexOf(shown.foreground, true), e.foreground);
                ASSERT_EQ(IndexOf(shown.background, false), e.background);
                ASSERT_EQ(shown.bold, e.bold);
                ASSERT_EQ(shown.blink, e.blink);
            }
    }
    void ExpectCursorAt(int row, int column) {
        EXPECT_EQ(vterm_->CursorRow(), row);
        EXPECT_EQ(vterm_->CursorColumn(), column);
    }

    std::unique_ptr<TestMachine> machine_;
    std::unique_ptr<PtyTerminal> pty_;
    std::unique_ptr<VtermScreen> vterm_;
};

TEST_F(RendererTest, EveryGlyphAndAttributeOnSixteenColours) {
    Open("xterm-256color");
    FillWithEveryAttributeAndGlyph();
    Video().SetCursor(10, 33);
    Show();
    ExpectColourScreenMatches(true);
    ExpectCursorAt(10, 33);
    EXPECT_TRUE(vterm_->CursorVisible());
    EXPECT_EQ(vterm_->CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
    EXPECT_TRUE(vterm_->AlternateScreen());
}

TEST_F(RendererTest, BrightColoursAreBoldOnEightColours) {
    Open("xterm");
    FillWithEveryAttributeAndGlyph();
    Show();
    ExpectColourScreenMatches(false);
}

TEST_F(RendererTest, LaterFlushesSendOnlyTheChanges) {
    Open("xterm-256color");
    FillWithEveryAttributeAndGlyph();
    Show();
    Video().SetCell(3, 4, {0xC9, 0x1E});
    Video().SetCell(24, 79, {'Z', 0x4F});
    Video().SetCell(12, 0, {0x82, 0x07});
    Video().SetCursor(24, 0);
    std::string bytes = Show();
    EXPECT_LT(bytes.size(), 200u) << "three cells, not a redraw of thousands of bytes";
    ExpectColourScreenMatches(true);
    ExpectCursorAt(24, 0);
    EXPECT_EQ(Show(), "") << "nothing changed";
}

// Unchanged rows and cells are passed over in blocks; changes next to each
// other, at the edges of a block and at a row's ends must all be drawn.
class ChangedCellsTest : public RendererTest, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(ChangedCellsTest, EveryChangedCellIsDrawnWhereverItLies) {
    Open("xterm-256color", GetParam());
    FillWithEveryAttributeAndGlyph();
    Show();
    const int last = Video().Columns() - 1;
    for (int row : {0, 4, 5, 9, 10, 24})
        for (int column : {0, 1, 3, 4, 5, 8, 9, 16, 19, last - 4, last - 1, last})
            Video().SetCell(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                            {static_cast<std::uint8_t>('A' + column % 26), static_cast<std::uint8_t>(0x1F + row)});
    Show();
    ExpectColourScreenMatches(true);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChangedCellsTest, ::testing::Values(3, 1),
                         [](const auto& info) { return info.param == 1 ? "FortyColumns" : "EightyColumns"; });

TEST_F(RendererTest, TypingAtTheEndOfALineCostsOneByte) {
    Open("xterm-256color");
    for (std::uint8_t c = 0; c < 5; ++c) Video().SetCell(7, c, {static_cast<std::uint8_t>('a' + c), 0x07});
    Video().SetCursor(7, 5);
    Show();
    // What the editor does for a key: hide the cursor, write, show it again.
    SetShape(0x20, 0);
    Video().SetCell(7, 5, {'x', 0x07});
    Video().SetCursor(7, 6);
    SetShape(6, 7);
    EXPECT_EQ(Show(), "x");
    ExpectCursorAt(7, 6);
}

TEST_F(RendererTest, CursorShapesAndVisibility) {
    Open("xterm-256color");
    Show();
    EXPECT_EQ(vterm_->CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
    SetShape(0, 7);
    EXPECT_NE(Show().find("\x1b[2 q"), std::string::npos);
    EXPECT_EQ(vterm_->CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    SetShape(0x20, 0);
    Show();
    EXPECT_FALSE(vterm_->CursorVisible());
    SetShape(6, 7);
    std::string shown = Show();
    EXPECT_TRUE(vterm_->CursorVisible());
    EXPECT_NE(shown.find("\x1b[4 q"), std::string::npos);
    Video().SetCell(0, 0, {'q', 0x07});
    EXPECT_EQ(Show().find(" q"), std::string::npos) << "the shape is sent only when it changes";
}

TEST_F(RendererTest, ClosingGivesTheUserCursorAndScreenBack) {
    Open("xterm-256color");
    SetShape(0x20, 0);
    Show();
    ASSERT_FALSE(vterm_->CursorVisible());
    pty_->Session().Close();
    std::string bytes = pty_->TakeOutput();
    vterm_->Feed(bytes);
    EXPECT_TRUE(vterm_->CursorVisible());
    EXPECT_FALSE(vterm_->AlternateScreen());
    EXPECT_NE(bytes.find("\x1b[0 q"), std::string::npos);
}

TEST_F(RendererTest, MonochromeAttributes) {
    Open("xterm-256color", 7);
    struct Case {
        std::uint8_t attribute;
        bool underline, bold, reverse, blink, blank;
    };
    const Case cases[] = {
        {0x07, false, false, false, false, false}, {0x01, true, false, false, false, false},
        {0x09, true, true, false, false, false},   {0x0F, false, true, false, false, false},
        {0x70, false, false, true, false, false},  {0xF0, false, false, true, true, false},
        {0x87, false, false, false, true, false},  {0x00, false, false, false, false, true},
    };
    for (std::uint8_t i = 0; i < std::size(cases); ++i) Video().SetCell(2, i, {'M', cases[i].attribute});
    Show();
    for (std::uint8_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        VtermCell shown = vterm_->Cell(2, i);
        SCOPED_TRACE(::testing::Message() << "attribute " << int(c.attribute));
        EXPECT_EQ(shown.underline, c.underline);
        EXPECT_EQ(shown.bold, c.bold);
        EXPECT_EQ(shown.reverse, c.reverse);
        EXPECT_EQ(shown.blink, c.blink);
        EXPECT_EQ(shown.character, c.blank ? U' ' : U'M');
        EXPECT_EQ(IndexOf(shown.foreground, true), -1);
        EXPECT_EQ(IndexOf(shown.background, false), -1);
    }
}

TEST_F(RendererTest, TerminalWithoutColoursShowsBackgroundsReversed) {
    Open("vt100");
    const std::uint8_t attributes[] = {0x07, 0x0F, 0x1F, 0x70, 0x4E};
    for (std::uint8_t i = 0; i < std::size(attributes); ++i) Video().SetCell(0, i, {'c', attributes[i]});
    Show();
    const bool reversed[] = {false, false, true, true, true};
    const bool bold[] = {false, true, true, false, true};
    for (std::uint8_t i = 0; i < std::size(attributes); ++i) {
        VtermCell shown = vterm_->Cell(0, i);
        EXPECT_EQ(shown.reverse, reversed[i]) << "attribute " << int(attributes[i]);
        EXPECT_EQ(shown.bold, bold[i]) << "attribute " << int(attributes[i]);
        EXPECT_EQ(IndexOf(shown.foreground, true), -1);
    }
}

TEST_F(RendererTest, FortyColumnModeDrawsFortyCellsARow) {
    Open("xterm-256color");
    for (std::uint8_t c = 0; c < 80; ++c) Video().SetCell(0, c, {'w', 0x07});
    Show();
    Video().SetMode(1);
    for (std::uint8_t c = 0; c < 40; ++c) Video().SetCell(1, c, {static_cast<std::uint8_t>('0' + c % 10), 0x07});
    Video().SetCursor(1, 39);
    Show();
    EXPECT_EQ(vterm_->RowText(0), "");
    EXPECT_EQ(vterm_->RowText(1), "0123456789012345678901234567890123456789");
    ExpectCursorAt(1, 39);
}

TEST_F(RendererTest, SmallTerminalShowsTheSizeNeededUntilResized) {
    Open("xterm-256color", 3, 60, 20);
    Video().SetCell(5, 5, {'k', 0x07});
    Show();
    EXPECT_EQ(vterm_->RowText(0), "zu needs a terminal of at least 80x25; this one is 60x20");
    pty_->SetSize(80, 25);
    vterm_ = std::make_unique<VtermScreen>(25, 80);  // a terminal repaints on resize; start afresh
    pty_->Session().Resize();
    Show();
    EXPECT_EQ(vterm_->RowText(0), "");
    EXPECT_EQ(vterm_->RowText(5), "     k");
}

}  // namespace
}  // namespace zu::test
