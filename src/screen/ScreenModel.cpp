#include "screen/ScreenModel.hpp"

#include <vterm.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "screen/Utf8.hpp"

namespace zu::screen {
namespace {

int AtLeastOne(int size) { return std::max(size, 1); }

Rect RectFrom(VTermRect r) { return {r.start_row, r.end_row, r.start_col, r.end_col}; }

Colour ColourFrom(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
    if (VTERM_COLOR_IS_INDEXED(&c)) return {ColourKind::Indexed, c.indexed.idx};
    return {ColourKind::Rgb, 0, c.rgb.red, c.rgb.green, c.rgb.blue};
}

void DropOutput(const char*, std::size_t, void*) {}

}  // namespace

struct StateCallbacks {
    static ScreenModel& Model(void* user) { return *static_cast<ScreenModel*>(user); }

    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        ScreenModel& model = Model(user);
        Grid& grid = model.Shown();
        const int width = info->width;
        model.lastGlyph_.width = 0;
        // A lone combining mark comes with width 0; it has nothing to join.
        if (width < 1 || width > 2 || pos.row < 0 || pos.row >= grid.Rows() || pos.col < 0 ||
            pos.col + width > grid.Columns())
            return 1;
        Cell& cell = grid.Put({pos.row, pos.col}, width, model.pen_);
        Cell& last = model.lastGlyph_;
        int i = 0;
        for (; i < Cell::MaxChars && info->chars[i] != 0; ++i) cell.chars[i] = last.chars[i] = info->chars[i];
        if (i < Cell::MaxChars) last.chars[i] = 0;
        last.width = static_cast<std::uint8_t>(width);
        return 1;
    }

    static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
        ScreenModel& model = Model(user);
        model.Shown().Scroll(RectFrom(rect), downward, rightward, model.Blank());
        return 1;
    }

    static int Erase(VTermRect rect, int /*selective*/, void* user) {
        ScreenModel& model = Model(user);
        model.Shown().Fill(RectFrom(rect), model.Blank());
        return 1;
    }

    static int InitPen(void* user) {
        Model(user).pen_ = Cell{};
        return 1;
    }

    static int SetPenAttr(VTermAttr attr, VTermValue* value, void* user) {
        Cell& pen = Model(user).pen_;
        Attributes& a = pen.attributes;
        switch (attr) {
        case VTERM_ATTR_BOLD: a.bold = value->boolean ? 1 : 0; break;
        case VTERM_ATTR_UNDERLINE: a.underline = static_cast<std::uint8_t>(value->number & 3); break;
        case VTERM_ATTR_ITALIC: a.italic = value->boolean ? 1 : 0; break;
        case VTERM_ATTR_BLINK: a.blink = value->boolean ? 1 : 0; break;
        case VTERM_ATTR_REVERSE: a.reverse = value->boolean ? 1 : 0; break;
        case VTERM_ATTR_STRIKE: a.strike = value->boolean ? 1 : 0; break;
        case VTERM_ATTR_FOREGROUND: pen.foreground = ColourFrom(value->color); break;
        case VTERM_ATTR_BACKGROUND: pen.background = ColourFrom(value->color); break;
        default: break;
        }
        return 1;
    }

    static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
        ScreenModel& model = Model(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) model.cursorVisible_ = value->boolean != 0;
        // libvterm clears the alternate screen itself on the way in.
        if (prop == VTERM_PROP_ALTSCREEN) model.alternate_ = value->boolean != 0;
        return 1;
    }

    // Called with libvterm's new size; the cursor moves by delta.
    static int Resize(int rows, int columns, VTermPos* delta, void* user) {
        ScreenModel& model = Model(user);
        const int firstKept = std::max(0, model.Cursor().row - (rows - 1));
        model.Shown().Resize(rows, columns, firstKept);
        model.Hidden().Resize(rows, columns, 0);
        delta->row = -firstKept;
        return 1;
    }

    static constexpr VTermStateCallbacks Table{
        .putglyph = PutGlyph,
        .movecursor = nullptr,
        .scrollrect = ScrollRect,
        .moverect = nullptr,
        .erase = Erase,
        .initpen = InitPen,
        .setpenattr = SetPenAttr,
        .settermprop = SetTermProp,
        .bell = nullptr,
        .resize = Resize,
        .setlineinfo = nullptr,
    };
};

ScreenModel::ScreenModel(int rows, int columns)
    : grids_{Grid(AtLeastOne(rows), AtLeastOne(columns)), Grid(AtLeastOne(rows), AtLeastOne(columns))},
      vterm_(vterm_new(AtLeastOne(rows), AtLeastOne(columns))) {
    lastGlyph_.width = 0;
    VTerm* vterm = vterm_.get();
    vterm_set_utf8(vterm, 1);
    vterm_output_set_callback(vterm, DropOutput, nullptr);
    state_ = vterm_obtain_state(vterm);
    vterm_state_set_callbacks(state_, &StateCallbacks::Table, this);
    vterm_state_reset(state_, 1);
}

ScreenModel::~ScreenModel() = default;

void ScreenModel::Feed(std::string_view bytes) {
    utf8_.Feed(bytes, [this](std::string_view valid) {
        guard_.Feed(
            valid, [this](std::string_view out) { Write(out); }, [this](int count) { Repeat(count); });
    });
}

// As the character printed again: wrapping at the edge, as xterm does. Once
// the screen is all this character, each further row of them only scrolls
// in another such row, so a repeat beyond that is cut by whole rows.
void ScreenModel::Repeat(int count) {
    if (lastGlyph_.width == 0) return;
    std::string text;
    for (char32_t c : lastGlyph_.chars) {
        if (c == 0) break;
        AppendUtf8(text, c);
    }
    const int perRow = std::max(1, Columns() / lastGlyph_.width);
    const int screenful = (Rows() + 1) * perRow;
    const int glyphs = count <= screenful ? count : screenful + (count - screenful) % perRow;
    std::string run;
    for (int i = 0; i < glyphs; ++i) run += text;
    Write(run);
}

// libvterm decodes a run of text into an array on the stack as long as the
// run, so a long feed goes in pieces, each ending at a character's end.
void ScreenModel::Write(std::string_view bytes) {
    constexpr std::size_t MostBytesPerWrite = 16 * 1024;
    while (bytes.size() > MostBytesPerWrite) {
        std::size_t cut = MostBytesPerWrite;
        for (int back = 0; back < 3 && IsUtf8Continuation(bytes[cut]); ++back) --cut;
        WritePiece(bytes.substr(0, cut));
        bytes.remove_prefix(cut);
    }
    WritePiece(bytes);
}

// Of each plain run, the model writes what fits on the row before its last
// column itself and moves libvterm's cursor past it. libvterm places a
// character at or after the last column but one (it may wrap there, which
// only it knows) and the run's last one, for REP and for a combining mark
// that may follow.
void ScreenModel::WritePiece(std::string_view bytes) {
    std::size_t done = 0;
    for (const TextRun& run : plainRuns_.Find(bytes)) {
        if (run.cutBefore) {
            ToLibvterm(bytes.substr(done, run.offset - done));
            done = run.offset;
        }
        if (!run.plain) continue;
        const std::size_t end = run.offset + run.length;
        for (std::size_t at = run.offset; end - at > LeastWrittenAtOnce;) {
            ToLibvterm(bytes.substr(done, at - done));
            done = at;
            const Position cursor = Cursor();
            const std::size_t room = static_cast<std::size_t>(std::max(0, Columns() - 1 - cursor.column));
            if (room < LeastWrittenAtOnce) {
                at += std::min(room + 1, end - at);
                continue;
            }
            const std::size_t count = std::min(end - 1 - at, room);
            Shown().PutAscii(cursor, bytes.substr(at, count), pen_);
            MoveForward(count);
            at += count;
            done = at;
        }
    }
    ToLibvterm(bytes.substr(done));
}

void ScreenModel::MoveForward(std::size_t columns) {
    char sequence[24] = "\x1b[";
    auto [end, error] = std::to_chars(sequence + 2, sequence + sizeof sequence - 1, columns);
    *end++ = 'C';
    ToLibvterm(std::string_view(sequence, static_cast<std::size_t>(end - sequence)));
}

void ScreenModel::ToLibvterm(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
}

// A new size clears the margins, as xterm does; libvterm would keep a top or
// left margin beyond the new edge and scroll a region of negative height.
// Clearing the top and bottom ones homes the cursor, so it is put back.
void ScreenModel::Resize(int rows, int columns) {
    rows = AtLeastOne(rows);
    columns = AtLeastOne(columns);
    if (rows == Rows() && columns == Columns()) return;
    vterm_set_size(vterm_.get(), rows, columns);
    const Position cursor = Cursor();
    Write("\x1b[r\x1b[s\x1b[" + std::to_string(cursor.row + 1) + ";" + std::to_string(cursor.column + 1) + "H");
}

Position ScreenModel::Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return {pos.row, pos.col};
}

std::string ScreenModel::RowText(int row) const { return Shown().Text({row, 0}, {row, Columns()}); }

std::string ScreenModel::TextBetween(Position from, Position to) const { return Shown().Text(from, to); }

Cell ScreenModel::Blank() const {
    Cell blank;
    blank.background = pen_.background;  // erasing paints the background, as terminals do
    return blank;
}

}  // namespace zu::screen
