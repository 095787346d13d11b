#pragma once
// DOS console input and output: functions 01h, 02h, 06h to 0Ch, and the
// console device behind handles 0 to 2. Output passes a small ANSI escape
// interpreter, as with an ANSI console driver loaded.
#include <array>
#include <cstdint>

#include "machine/DosServices.hpp"
#include "machine/Keyboard.hpp"
#include "machine/Memory.hpp"
#include "machine/Video.hpp"

namespace zu::machine {

class Face;

class DosConsole {
public:
    DosConsole(Memory& memory, Video& video, Keyboard& keyboard) : memory_(memory), video_(video), keyboard_(keyboard) {}

    void Register(DosServiceTable& services);
    void SetFace(Face* face) { face_ = face; }

    // One byte of console output, through the escape interpreter.
    void Write(std::uint8_t c);
    // A character from the keyboard; an extended key comes as 0, then its scan code.
    std::uint8_t ReadCharacter();
    bool CharacterWaiting();
    // DOS's own buffered input into the buffer at p (byte 0 maximum, 1 count).
    void BufferedInput(FarPtr p);

private:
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
