// The video fields of the BIOS data area (segment 40h), which programs read
// instead of asking INT 10h: the mode, the screen's size, the cursor.
#include "machine/Video.hpp"

namespace zu::machine {

namespace {
namespace area {
constexpr std::uint32_t Mode = 0x449;
constexpr std::uint32_t Columns = 0x44A;       // word
constexpr std::uint32_t PageBytes = 0x44C;     // word
constexpr std::uint32_t PageOffset = 0x44E;    // word
constexpr std::uint32_t CursorOfPage0 = 0x450;  // column, then row; eight pages
constexpr std::uint32_t CursorShape = 0x460;   // end line, then start line
constexpr std::uint32_t ActivePage = 0x462;
constexpr std::uint32_t CrtcPort = 0x463;      // word
constexpr std::uint32_t LastRow = 0x484;       // rows less one
constexpr std::uint32_t CharacterHeight = 0x485;  // word
}  // namespace area
constexpr std::uint16_t ColourCrtc = 0x3D4, MonoCrtc = 0x3B4;
constexpr std::uint16_t VgaCharacterHeight = 16;
}  // namespace

void Video::UpdateDataArea() {
    memory_.Write8(area::Mode, mode_);
    memory_.Write16(area::Columns, columns_);
    memory_.Write16(area::PageBytes, columns_ == 80 ? 0x1000 : 0x0800);
    memory_.Write16(area::PageOffset, 0);
    memory_.Write8(area::CursorOfPage0, cursorColumn_);
    memory_.Write8(area::CursorOfPage0 + 1, cursorRow_);
    memory_.Write8(area::CursorShape, shape_.end);
    memory_.Write8(area::CursorShape + 1, shape_.start);
    memory_.Write8(area::ActivePage, 0);
    memory_.Write16(area::CrtcPort, mode_ == 7 ? MonoCrtc : ColourCrtc);
    memory_.Write8(area::LastRow, Rows - 1);
    memory_.Write16(area::CharacterHeight, VgaCharacterHeight);
}

}  // namespace zu::machine
