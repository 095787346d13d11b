#pragma once
// An independent terminal emulator (libvterm) that replays what zu wrote.
#include <string>
#include <string_view>

#include <vterm.h>

namespace zu::test {

struct VtermCell {
    char32_t character = ' ';
    VTermColor foreground{};
    VTermColor background{};
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
};

class VtermScreen {
public:
    VtermScreen(int rows, int columns);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void Feed(std::string_view bytes);
    VtermCell Cell(int row, int column) const;
    std::string RowText(int row) const;  // UTF-8, trailing blanks cut
    int CursorRow() const;
    int CursorColumn() const;
    bool CursorVisible() const { return cursorVisible_; }
    int CursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
    bool AlternateScreen() const { return alternate_; }

private:
    static int OnTermProp(VTermProp prop, VTermValue* value, void* self);
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    bool cursorVisible_ = true;
    int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool alternate_ = false;
};

}  // namespace zu::test
