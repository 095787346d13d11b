#pragma once
// The virtual PC's console: writing through DOS direct console output, the
// cursor and the screen's cells through the video BIOS, keys through the
// keyboard BIOS.
#include <cstdint>
#include <string_view>

#include "editor/Console.hpp"
#include "platform/Platform.hpp"

namespace zu {

class PcConsole final : public Console {
public:
    explicit PcConsole(const platform::Platform& p) : p_(p) {}

    void WriteChar(std::uint8_t character) override;
    void WriteText(std::string_view text) override;
    void WriteOutput(std::string_view text) override;
    ScreenPos Cursor() override;
    void SetCursor(ScreenPos position) override;
    void ShowCursor(CursorShape shape) override;
    void ReadCharacters(ScreenPos start, std::uint8_t count, std::uint8_t* characters) override;
    void ClearAhead(std::uint16_t atLeast) override;
    std::uint8_t ReadKey() override;
    std::uint8_t ScreenColumns() const override { return screenColumns; }
    // Every text mode of the PC has 25 rows, and nothing scrolled off comes back.
    std::uint8_t PageRows() const override { return 25; }

    // Scan code of an extended key whose 0 ReadKey has already returned.
    std::uint8_t PendingScanCode = 0;

private:
    const platform::Platform& p_;
    // Columns of the video mode as the last Cursor() saw them.
    std::uint8_t screenColumns = 80;
};

}  // namespace zu
