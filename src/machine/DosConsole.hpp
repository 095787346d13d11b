#pragma once
// DOS console input and output: functions 01h, 02h, 06h to 0Ch,
// and the console device behind handles 0 to 2. Output passes an ANSI escape
// interpreter, as with ANSI.SYS loaded. Ctrl-C and Ctrl-Break typed are
// looked for as DOS does: "^C", then INT 23h.
#include <array>
#include <cstdint>
#include <functional>

#include "machine/DosServices.hpp"
#include "machine/Keyboard.hpp"
#include "machine/Memory.hpp"
#include "machine/Video.hpp"

namespace zu::machine {

// The control characters the console acts on, written and read.
namespace console_control {
inline constexpr std::uint8_t Bell = 7;
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t LineFeed = 10;
inline constexpr std::uint8_t CarriageReturn = 13;
inline constexpr std::uint8_t Escape = 27;
}  // namespace console_control

class Face;

class DosConsole {
public:
    DosConsole(Memory& memory, Video& video, Keyboard& keyboard)
        : memory_(memory), video_(video), keyboard_(keyboard) {}

    void Register(DosServiceTable& services);
    void SetFace(Face* face) { face_ = face; }

    // One byte of console output, through the escape interpreter.
    void Write(std::uint8_t c);
    // A character from the keyboard; an extended key comes as 0, then its scan code.
    std::uint8_t ReadCharacter();
    bool CharacterWaiting();
    // DOS's own buffered input into the buffer at p (byte 0 maximum, 1 count),
    // with the DOS 5 template keys over the line entered before.
    void BufferedInput(FarPtr p);

    // What a break does once "^C" is shown: INT 23h, which may end the program.
    void SetBreakAction(std::function<void()> action) { breakAction_ = std::move(action); }
    // Breaks when a Ctrl-C or Ctrl-Break has been typed (the face may hand
    // over one typed while the guest works); keys typed before it go with it.
    void CheckBreak();

private:
    struct LineEdit;
    void Break();
    Key ReadKey();
    std::uint8_t ReadCharacterChecked();
    std::uint8_t NextCharacter(bool looksForBreak);

    void WriteToScreen(std::uint8_t c);
    void RunEscape(std::uint8_t final);
    static std::uint8_t FoldedFinal(std::uint8_t final);
    int Parameter(int index, int fallback) const;
    void SelectGraphicRendition();

    Memory& memory_;
    Video& video_;
    Keyboard& keyboard_;
    Face* face_ = nullptr;
    std::uint8_t pendingScanCode_ = 0;
    std::function<void()> breakAction_;
    // The line entered before, for the template keys.
    std::array<std::uint8_t, 256> template_{};
    std::uint8_t templateLength_ = 0;

    enum class EscapeState { None, Escape, Bracket };
    EscapeState escape_ = EscapeState::None;
    std::array<int, 8> parameters_{};
    int parameterCount_ = 0;
    bool parameterStarted_ = false;
    std::uint8_t attribute_ = Video::DefaultAttribute;
    std::uint8_t savedRow_ = 0;
    std::uint8_t savedColumn_ = 0;
};

}  // namespace zu::machine
