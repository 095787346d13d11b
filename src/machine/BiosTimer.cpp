/*
 * Keeps the tick count and midnight flag in guest memory, where programs can also read them
 * directly, and answers clock calls from the host's local time.
 */
#include "machine/BiosTimer.hpp"

#include <ctime>

namespace zu::machine {

namespace {
constexpr std::uint32_t TickCount = 0x46C;    // 40:6C, 32 bits
constexpr std::uint32_t MidnightFlag = 0x470;  // 40:70
constexpr std::uint32_t TicksPerDay = 0x1800B0;
constexpr double TicksPerSecond = 1193182.0 / 65536.0;

namespace service {
constexpr std::uint8_t GetTicks = 0x00;
constexpr std::uint8_t SetTicks = 0x01;
constexpr std::uint8_t GetClockTime = 0x02;
constexpr std::uint8_t GetClockDate = 0x04;
}  // namespace service

// One decimal digit to each half byte, for 0 to 99: 59 becomes 0x59.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>((value / 10) << 4 | value % 10); }

std::tm HostNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace

std::uint32_t BiosTimer::Ticks() const {
    return memory_.Read16(TickCount) | std::uint32_t{memory_.Read16(TickCount + 2)} << 16;
}

void BiosTimer::SetTicks(std::uint32_t ticks) {
    memory_.Write16(TickCount, static_cast<std::uint16_t>(ticks));
    memory_.Write16(TickCount + 2, static_cast<std::uint16_t>(ticks >> 16));
}

void BiosTimer::SetFromHost() {
    const std::tm t = HostNow();
    // The fraction is dropped: noon is 43200 seconds, or 786521 ticks.
    SetTicks(static_cast<std::uint32_t>((t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) * TicksPerSecond));
}

void BiosTimer::Tick() {
    std::uint32_t ticks = Ticks() + 1;
    // A program may have set a count beyond the day's end, so the test is >= and such a count also
    // goes back to 0.
    if (ticks >= TicksPerDay) {
        ticks = 0;
        memory_.Write8(MidnightFlag, 1);
    }
    SetTicks(ticks);
}

void BiosTimer::Handle(Registers& r) {
    switch (r.ah()) {
    case service::GetTicks: {
        const std::uint32_t ticks = Ticks();
        r.cx = static_cast<std::uint16_t>(ticks >> 16);
        r.dx = static_cast<std::uint16_t>(ticks);
        r.set_al(memory_.Read8(MidnightFlag));
        // Reading clears the flag, so a midnight is reported once; a program that misses it here
        // loses the day change.
        memory_.Write8(MidnightFlag, 0);
        break;
    }
    // The high word is in CX and the low in DX, as GetTicks returns them. The midnight flag stays
    // as it was.
    case service::SetTicks: SetTicks(std::uint32_t{r.cx} << 16 | r.dx); break;
    case service::GetClockTime: {
        const std::tm t = HostNow();
        r.set_ch(Bcd(t.tm_hour));
        r.set_cl(Bcd(t.tm_min));
        r.set_dh(Bcd(t.tm_sec));
        r.set_dl(0);
        r.set_cf(false);
        break;
    }
    case service::GetClockDate: {
        const std::tm t = HostNow();
        // tm_year counts from 1900, so 1999 gives 0x19 in CH and 0x99 in CL.
        r.set_ch(Bcd((t.tm_year + 1900) / 100));
        r.set_cl(Bcd(t.tm_year % 100));
        r.set_dh(Bcd(t.tm_mon + 1));
        r.set_dl(Bcd(t.tm_mday));
        r.set_cf(false);
        break;
    }
    default: break;
    }
}

}  // namespace zu::machine
