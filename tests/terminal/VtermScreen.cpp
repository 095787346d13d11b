#include "terminal/VtermScreen.hpp"

#include "text/Utf8.hpp"

namespace zu::test {

VtermScreen::VtermScreen(int rows, int columns) : vt_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(vt_)) {
    vterm_set_utf8(vt_, 1);
    callbacks_.settermprop = &VtermScreen::OnTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

int VtermScreen::OnTermProp(VTermProp prop, VTermValue* value, void* self) {
    auto* s = static_cast<VtermScreen*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) s->cursorShape_ = value->number;
    if (prop == VTERM_PROP_ALTSCREEN) s->alternate_ = value->boolean != 0;
    return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

VtermCell VtermScreen::Cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    VtermCell out;
    out.character = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    out.foreground = c.fg;
    out.background = c.bg;
    out.bold = c.attrs.bold != 0;
    out.blink = c.attrs.blink != 0;
    out.underline = c.attrs.underline != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string VtermScreen::RowText(int row) const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    std::string text;
    for (int c = 0; c < columns; ++c) AppendUtf8(text, Cell(row, c).character);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int VtermScreen::CursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int VtermScreen::CursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

}  // namespace zu::test
