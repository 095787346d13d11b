#pragma once
// The Console of zu's messages in front of a shell: what the meta-commands
// and the dictionary's reports write is gathered as bytes for the user's
// terminal (and the screen model), which the session shows in one piece.
// The double line of the listings' headers (code page 437's 205) becomes
// its Unicode character; control bytes other than line ends are shown as
// ^X; every other byte goes on as it is, since words may be UTF-8. Nothing reads keys through it: the shell's dialog is the
// session's.
#include <string>

#include "editor/Console.hpp"

namespace zu::shell {

class ShellConsole final : public Console {
public:
    void WriteChar(std::uint8_t character) override;
    void WriteText(std::string_view text) override;
    void WriteOutput(std::string_view text) override { WriteText(text); }
    ScreenPos Cursor() override { return MakeScreenPos(1, 1); }
    void SetCursor(ScreenPos) override {}
    void ShowCursor(CursorShape) override {}
    void ReadCharacters(ScreenPos, std::uint8_t count, std::uint8_t* characters) override;
    void ClearAhead(std::uint16_t) override {}
    std::uint8_t ReadKey() override { return Escape; }
    std::uint8_t ScreenColumns() const override { return 80; }

    // What was written since the last call.
    std::string Take();

private:
    static constexpr std::uint8_t Escape = 27;
    std::string out_;
};

}  // namespace zu::shell
