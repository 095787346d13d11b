#pragma once
// The few I/O ports that text-mode programs touch, answered plausibly: the
// CRTC's cursor (3D4h/3D5h, 3B4h/3B5h in mode 7), the display status that
// retrace waits read (3DAh, 3BAh), the timer's counters (40h-43h), the
// keyboard controller (60h, 64h) and the speaker gate (61h). Others read FFh.
#include <cstdint>

#include "machine/Video.hpp"

namespace zu::machine {

class Ports {
public:
    explicit Ports(Video& video) : video_(video) {}

    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

private:
    std::uint8_t CrtcRegister() const;
    void SetCrtcRegister(std::uint8_t value);
    std::uint8_t TimerByte();

    Video& video_;
    std::uint8_t crtcIndex_ = 0;
    std::uint8_t cursorHigh_ = 0;   // a cursor offset's high byte, until the low one comes
    bool retrace_ = false;          // flips with each read of the status
    std::uint8_t speaker_ = 0;      // what was written to 61h
    bool refresh_ = false;          // 61h bit 4, which delay loops watch flip
    bool timerHighByte_ = false;    // counters are read low byte, then high
    std::uint16_t latchedCount_ = 0;
};

}  // namespace zu::machine
