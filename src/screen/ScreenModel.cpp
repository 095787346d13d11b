#include "screen/ScreenModel.hpp"

#include <vterm.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "screen/AsciiWords.hpp"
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

constexpr char Escape = '\x1b';

// CUP to a row and column counted from 1.
std::string CursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }
bool HasPrintableAscii(std::string_view bytes) { return std::any_of(bytes.begin(), bytes.end(), IsPrintableAscii); }

// Text (printable ASCII and every byte beyond ASCII) and the controls that
// only move the cursor along a row or down, or ring.
bool IsLineByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x20 && b != 0x7F) || byte == '\r' || byte == '\n' || byte == '\t' || byte == '\b' || byte == '\a';
}

// The length of the SGR sequence (ESC [ numbers m) at the start, or 0.
std::size_t SgrLength(std::string_view bytes) {
    if (bytes.size() < 3 || bytes[0] != Escape || bytes[1] != '[') return 0;
    std::size_t at = 2;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';' || bytes[at] == ':')) ++at;
    return at < bytes.size() && bytes[at] == 'm' ? at + 1 : 0;
}

// How many bytes from the start are line bytes and SGR sequences.
std::size_t PlainLinesLength(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Eight at a time while none is below a space or DEL.
        while (at + sizeof(std::uint64_t) <= bytes.size() && !HasControlOrDelete(WordAt(bytes.data() + at)))
            at += sizeof(std::uint64_t);
        if (at == bytes.size()) break;
        if (IsLineByte(bytes[at])) {
            ++at;
        } else if (const std::size_t sgr = SgrLength(bytes.substr(at)); sgr > 0) {
            at += sgr;
        } else {
            break;
        }
    }
    return at;
}

// Whether libvterm's parser is outside every sequence after the bytes, when
// it was (before) or was not before them. Only ESC begins a sequence (C1
// never reaches libvterm), so the last one tells; anything not known for
// sure counts as inside.
bool EndsAtGround(bool before, std::string_view bytes) {
    const std::size_t last = bytes.rfind(Escape);
    if (last == std::string_view::npos) return before;
    const std::string_view tail = bytes.substr(last + 1);
    if (tail.empty()) return false;
    const auto isFinal = [](char b) { return b >= 0x40 && b <= 0x7E; };
    const auto aborts = [](char b) { return b == '\x18' || b == '\x1a'; };  // CAN, SUB
    const char kind = tail[0];
    if (kind == '[') {
        for (char b : tail.substr(1)) {
            if (isFinal(b) || aborts(b)) return true;
            if (!IsAscii(b) || b == 0x7F) return false;
        }
        return false;
    }
    if (kind == 'P') return tail.find_first_of("\a\x18\x1a") != std::string_view::npos;
    if (kind == ']') return tail.find('\a') != std::string_view::npos;
    if (kind >= 0x20 && kind <= 0x2F) {
        for (char b : tail) {
            if (b >= 0x30 && b <= 0x7E) return true;
            if (b > 0x2F || b < 0x20) return false;
        }
        return false;
    }
    return kind >= 0x30 && kind <= 0x7E && kind != 'X' && kind != '^' && kind != '_';
}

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
        const int firstKept = std::max(0, model.CursorNow().row - (rows - 1));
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
    held_.append(bytes);
    if (held_.size() >= MostHeld) DrawHeld();
}

void ScreenModel::NoteCursor() {
    noteHeld_ = !held_.empty();
    noteAt_ = held_.size();
    if (!noteHeld_) noted_ = CursorNow();
}

Position ScreenModel::NotedCursor() const {
    Settle();
    return noted_;
}

void ScreenModel::Settle() const {
    // Every ScreenModel is a mutable object (a member, never a const one),
    // and drawing what is held does not change what its readers see.
    if (!held_.empty()) const_cast<ScreenModel*>(this)->DrawHeld();
}

void ScreenModel::DrawHeld() {
    std::string bytes;
    bytes.swap(held_);
    std::string_view rest = bytes;
    if (noteHeld_) {
        DrawSkipping(rest.substr(0, noteAt_));
        noted_ = CursorNow();
        rest.remove_prefix(noteAt_);
        noteHeld_ = false;
    }
    DrawSkipping(rest);
    bytes.clear();
    held_.swap(bytes);  // keeps the room
}

void ScreenModel::DrawSkipping(std::string_view bytes) {
    const bool atGround = drawnToGround_;
    if (const std::size_t gone = ScrolledAway(bytes); gone > 0) {
        DrawColoursOf(bytes.substr(0, gone));
        Draw(CursorTo(Rows(), 1));  // where the lines left the cursor
        bytes.remove_prefix(gone);
    }
    Draw(bytes);
    drawnToGround_ = EndsAtGround(atGround, bytes);
}

void ScreenModel::Draw(std::string_view bytes) {
    if (bytes.empty()) return;
    utf8_.Feed(bytes, [this](std::string_view valid) {
        guard_.Feed(
            valid, [this](std::string_view out) { Write(out); }, [this](int count) { Repeat(count); },
            [this] { KeepCursorOnScreen(); });
    });
}

// How many of the held bytes, from the first, leave nothing on the screen
// but their colours. They must be plain lines (text, CR, LF, TAB, BS, BEL and
// SGR) that end with CR LF, hold as many line feeds as there are rows, be
// drawn on a screen of two columns or more that scrolls whole, and be
// followed by at least twice as many further plain lines as there are rows,
// one character among them. Then wherever the cursor stood, they leave it at
// the start of the bottom row with no wrap pending (the CR moved it off the
// last column), and the lines that follow scroll onto the screen rows that
// come in blank and are written by them alone, every row from before off the
// screen: the screen ends as it would after only a move to the bottom row,
// the colours the skipped lines set and the lines that follow. (On one
// column a CR does not move the cursor, so a wrap pending stays. A character
// among the lines that follow takes over REP's character; a character that
// follows CR LF is ASCII, so it joins no combining mark to one before.)
std::size_t ScreenModel::ScrolledAway(std::string_view bytes) const {
    const std::size_t linesAfter = 2 * static_cast<std::size_t>(Rows());
    if (bytes.size() < 2 * linesAfter || Columns() < 2 || !drawnToGround_ || utf8_.Holding() ||
        !textRuns_.WholeScreenScrolls(Rows()))
        return 0;
    const std::size_t plainEnd = PlainLinesLength(bytes);
    // The first line feed of the last lines that must follow.
    std::size_t first = plainEnd;
    for (std::size_t feeds = 0; feeds < linesAfter; ++feeds) {
        first = first == 0 ? std::string_view::npos : bytes.rfind('\n', first - 1);
        if (first == std::string_view::npos) return 0;
    }
    for (std::size_t feed = first; feed > 1;) {
        feed = bytes.rfind('\n', feed - 1);
        if (feed == std::string_view::npos || feed == 0) return 0;
        if (bytes[feed - 1] == '\r' && IsAscii(bytes[feed + 1])) {
            const bool reachesBottom =
                std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(feed + 1), '\n') >= Rows();
            return reachesBottom && HasPrintableAscii(bytes.substr(feed + 1, plainEnd - (feed + 1))) ? feed + 1 : 0;
        }
    }
    return 0;
}

// The lines' SGR sequences from their last reset on, which leave the pen as
// the lines did.
void ScreenModel::DrawColoursOf(std::string_view lines) {
    std::size_t from = 0;
    for (std::string_view reset : {std::string_view("\x1b[m"), std::string_view("\x1b[0m")}) {
        const std::size_t at = lines.rfind(reset);
        if (at != std::string_view::npos) from = std::max(from, at);
    }
    std::string colours;
    for (std::size_t at = lines.find('\x1b', from); at != std::string_view::npos; at = lines.find('\x1b', at + 1))
        colours.append(lines.substr(at, lines.find('m', at) + 1 - at));
    Draw(colours);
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
    for (const TextRun& run : textRuns_.Find(bytes)) {
        if (run.cutBefore) {
            ToLibvterm(bytes.substr(done, run.offset - done));
            done = run.offset;
        }
        if (!run.plain) continue;
        const std::size_t end = run.offset + run.length;
        for (std::size_t at = run.offset; end - at > LeastWrittenAtOnce;) {
            ToLibvterm(bytes.substr(done, at - done));
            done = at;
            const Position cursor = CursorNow();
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

// As xterm restores a cursor saved on a bigger screen: at its last row or column.
void ScreenModel::KeepCursorOnScreen() {
    const Position cursor = CursorNow();
    if (cursor.row < Rows() && cursor.column < Columns()) return;
    ToLibvterm(CursorTo(std::min(cursor.row, Rows() - 1) + 1, std::min(cursor.column, Columns() - 1) + 1));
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
    Settle();
    rows = AtLeastOne(rows);
    columns = AtLeastOne(columns);
    if (rows == Rows() && columns == Columns()) return;
    vterm_set_size(vterm_.get(), rows, columns);
    const Position cursor = CursorNow();
    Write("\x1b[r\x1b[s" + CursorTo(cursor.row + 1, cursor.column + 1));
}

Position ScreenModel::Cursor() const {
    Settle();
    return CursorNow();
}

bool ScreenModel::CursorVisible() const {
    Settle();
    return cursorVisible_;
}

bool ScreenModel::AlternateScreen() const {
    Settle();
    return alternate_;
}

const Cell& ScreenModel::At(int row, int column) const {
    Settle();
    return Shown().At(row, column);
}

Position ScreenModel::CursorNow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return {pos.row, pos.col};
}

std::string ScreenModel::RowText(int row) const {
    Settle();
    return Shown().Text({row, 0}, {row, Columns()});
}

std::string ScreenModel::TextBetween(Position from, Position to) const {
    Settle();
    return Shown().Text(from, to);
}

Cell ScreenModel::Blank() const {
    Cell blank;
    blank.background = pen_.background;  // erasing paints the background, as terminals do
    return blank;
}

}  // namespace zu::screen
