#pragma once
// The BIOS's time of day: the tick count in the data area at 40:6C, stepped
// by the timer interrupt (INT 08h, 18.2 times a second), and INT 1Ah, which
// reads it and the real-time clock.
#include <cstdint>

#include "machine/Memory.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

class BiosTimer {
public:
    explicit BiosTimer(Memory& memory) : memory_(memory) {}

    // Sets the count from the host's time of day.
    void SetFromHost();
    // One tick of INT 08h; the count goes round at midnight.
    void Tick();
    // INT 1Ah.
    void Handle(Registers& r);

private:
    std::uint32_t Ticks() const;
    void SetTicks(std::uint32_t ticks);

    Memory& memory_;
};

}  // namespace zu::machine
