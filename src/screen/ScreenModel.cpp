#include "screen/ScreenModel.hpp"

#include <vterm.h>

#include <algorithm>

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

// The second byte of U+0080..U+009F: libvterm gives these C1 characters the
// width -1 and walks the cursor off the left edge, so they never reach it.
bool IsC1Trail(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x80 && b <= 0x9F;
}
constexpr char C1Lead = '\xC2';

void DropOutput(const char*, std::size_t, void*) {}

}  // namespace

struct StateCallbacks {
    static ScreenModel& Model(void* user) { return *static_cast<ScreenModel*>(user); }

    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        ScreenModel& model = Model(user);
        Grid& grid = model.Shown();
        const int width = info->width;
        // A lone combining mark comes with width 0; it has nothing to join.
        if (width < 1 || width > 2 || pos.row < 0 || pos.row >= grid.Rows() || pos.col < 0 || pos.col + width > grid.Columns())
            return 1;
        Cell& cell = grid.Put({pos.row, pos.col}, width, model.pen_);
        for (int i = 0; i < Cell::MaxChars && info->chars[i] != 0; ++i) cell.chars[i] = ValidCharacter(info->chars[i]);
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

void ScreenModel::VTermFree::operator()(VTerm* vterm) const { vterm_free(vterm); }

ScreenModel::ScreenModel(int rows, int columns)
    : grids_{Grid(AtLeastOne(rows), AtLeastOne(columns)), Grid(AtLeastOne(rows), AtLeastOne(columns))},
      vterm_(vterm_new(AtLeastOne(rows), AtLeastOne(columns))) {
    VTerm* vterm = vterm_.get();
    vterm_set_utf8(vterm, 1);
    vterm_output_set_callback(vterm, DropOutput, nullptr);
    state_ = vterm_obtain_state(vterm);
    vterm_state_set_callbacks(state_, &StateCallbacks::Table, this);
    vterm_state_reset(state_, 1);
}

ScreenModel::~ScreenModel() = default;

void ScreenModel::Feed(std::string_view bytes) {
    if (bytes.empty()) return;
    if (heldC2_) {
        heldC2_ = false;
        if (IsC1Trail(bytes[0]))
            bytes.remove_prefix(1);
        else
            Write(std::string_view(&C1Lead, 1));
    }
    std::size_t start = 0;
    for (std::size_t at = bytes.find(C1Lead); at != std::string_view::npos; at = bytes.find(C1Lead, at + 1)) {
        if (at + 1 == bytes.size()) {
            heldC2_ = true;
            bytes.remove_suffix(1);
            break;
        }
        if (IsC1Trail(bytes[at + 1])) {
            Write(bytes.substr(start, at - start));
            start = at + 2;
        }
    }
    Write(bytes.substr(start));
}

void ScreenModel::Write(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
}

void ScreenModel::Resize(int rows, int columns) {
    rows = AtLeastOne(rows);
    columns = AtLeastOne(columns);
    if (rows != Rows() || columns != Columns()) vterm_set_size(vterm_.get(), rows, columns);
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
