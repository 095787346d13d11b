/*
 * Answers a guest's IN and OUT from a few bytes of state and from the Video object, so cursor
 * changes made through ports land in the same cursor the BIOS uses. CRTC access takes two steps:
 * an index write selects the register that later data reads and writes act on. Status and speaker
 * reads change state, so polling loops see their bit flip without real timing.
 */
#include "machine/Ports.hpp"

#include <chrono>

namespace zu::machine {

namespace {
constexpr std::uint8_t FloatingBus = 0xFF;
constexpr std::uint8_t CursorHighRegister = 0x0E, CursorLowRegister = 0x0F;
constexpr std::uint8_t RetraceBits = 0x09;  // display disabled and vertical retrace
constexpr std::uint8_t RefreshBit = 0x10;
constexpr std::uint8_t ControllerIdle = 0x1C;  // 64h: no byte waiting, none being taken
constexpr double TimerHertz = 1193182.0;

bool IsCrtcIndex(std::uint16_t port) { return port == 0x3D4 || port == 0x3B4; }
bool IsCrtcData(std::uint16_t port) { return port == 0x3D5 || port == 0x3B5; }
bool IsStatus(std::uint16_t port) { return port == 0x3DA || port == 0x3BA; }
bool IsTimerCounter(std::uint16_t port) { return port >= 0x40 && port <= 0x42; }
constexpr std::uint16_t TimerControl = 0x43, Speaker = 0x61, KeyboardData = 0x60, KeyboardStatus = 0x64;

// Counter 0 counts down from 65536 at 1.19 MHz, as it does for the 18.2 Hz tick.
std::uint16_t CounterNow() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::duration<double>(since).count() * TimerHertz);
    // Subtracting makes the count fall as time rises: 10005h ticks give FFFAh. It wraps every
    // 65536 ticks, about 55 ms.
    return static_cast<std::uint16_t>(0xFFFF - (ticks & 0xFFFF));
}
}  // namespace

std::uint8_t Ports::In(std::uint16_t port) {
    if (IsCrtcIndex(port)) return crtcIndex_;
    if (IsCrtcData(port)) return CrtcRegister();
    if (IsStatus(port)) {
        retrace_ = !retrace_;
        return retrace_ ? RetraceBits : 0;
    }
    if (IsTimerCounter(port)) return TimerByte();
    if (port == Speaker) {
        refresh_ = !refresh_;
        // Bit 4 comes from the flip, the others from the last write: after 03h is written, reads
        // alternate between 13h and 03h.
        return static_cast<std::uint8_t>((speaker_ & ~RefreshBit) | (refresh_ ? RefreshBit : 0));
    }
    if (port == KeyboardData) return 0;
    if (port == KeyboardStatus) return ControllerIdle;
    return FloatingBus;
}

void Ports::Out(std::uint16_t port, std::uint8_t value) {
    if (IsCrtcIndex(port)) crtcIndex_ = value;
    else if (IsCrtcData(port)) SetCrtcRegister(value);
    else if (port == Speaker) speaker_ = value;
    else if (port == TimerControl && (value & 0x30) == 0) latchedCount_ = CounterNow();  // a latch command
}

std::uint8_t Ports::CrtcRegister() const {
    const unsigned offset = video_.CursorRow() * video_.Columns() + video_.CursorColumn();
    if (crtcIndex_ == CursorHighRegister) return static_cast<std::uint8_t>(offset >> 8);
    if (crtcIndex_ == CursorLowRegister) return static_cast<std::uint8_t>(offset);
    return 0;
}

// A program that moves the cursor itself writes the high byte, then the low.
void Ports::SetCrtcRegister(std::uint8_t value) {
    if (crtcIndex_ == CursorHighRegister) cursorHigh_ = value;
    if (crtcIndex_ != CursorLowRegister) return;
    // Only the low byte moves the cursor, using the high byte kept before: 07h then CFh is 1999,
    // row 24, column 79 in 80 columns.
    const unsigned offset = cursorHigh_ << 8 | value;
    video_.SetCursor(static_cast<std::uint8_t>(offset / video_.Columns()),
                     static_cast<std::uint8_t>(offset % video_.Columns()));
}

std::uint8_t Ports::TimerByte() {
    // Zero means nothing is latched, so the count is sampled now. Both bytes then come from one
    // sample: 1234h reads as 34h, then 12h. The three counters share this latch.
    if (!timerHighByte_) latchedCount_ = latchedCount_ != 0 ? latchedCount_ : CounterNow();
    const std::uint8_t byte = timerHighByte_ ? static_cast<std::uint8_t>(latchedCount_ >> 8)
                                             : static_cast<std::uint8_t>(latchedCount_);
    if (timerHighByte_) latchedCount_ = 0;
    timerHighByte_ = !timerHighByte_;
    return byte;
}

}  // namespace zu::machine
