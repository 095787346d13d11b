/*
 * Answers the DOS date and time calls from the host's clock plus one offset. The getters split
 * Now() into local fields. The setters change some of those fields, turn them back into a point in
 * time through PointOf and move the offset by the difference. A refused value gives FFh in AL and
 * leaves the offset as it was.
 */
#include "machine/DosClock.hpp"

#include <ctime>
#include <optional>

namespace zu::machine {

namespace clock_service {
inline constexpr std::uint8_t GetDate = 0x2A;
inline constexpr std::uint8_t SetDate = 0x2B;
inline constexpr std::uint8_t GetTime = 0x2C;
inline constexpr std::uint8_t SetTime = 0x2D;
}  // namespace clock_service

namespace {
constexpr std::uint8_t Accepted = 0x00;
constexpr std::uint8_t Refused = 0xFF;
constexpr int FirstYear = 1980;  // what DOS dates can hold
constexpr int LastYear = 2099;

std::tm LocalTime(std::chrono::system_clock::time_point at) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// The local broken-down time as a point on the clock; nothing when it names no real day or time.
std::optional<std::chrono::system_clock::time_point> PointOf(std::tm wanted) {
    std::tm probe = wanted;
    // Lets mktime work out whether summer time holds on the wanted day, instead of carrying over
    // today's setting.
    probe.tm_isdst = -1;
    std::time_t seconds = std::mktime(&probe);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls impossible days over, 30 February 2023 becoming 2 March, so a changed field
    // shows that the day does not exist.
    if (probe.tm_mday != wanted.tm_mday || probe.tm_mon != wanted.tm_mon || probe.tm_year != wanted.tm_year)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

long long Centiseconds(std::chrono::system_clock::time_point at) {
    // 12,345 ms leave 345 after the remainder and give 34 hundredths.
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000 / 10;
}
}  // namespace

void DosClock::Register(DosServiceTable& services) {
    namespace cs = clock_service;
    services[cs::GetDate] = [this](Registers& r) { GetDate(r); };
    services[cs::SetDate] = [this](Registers& r) { SetDate(r); };
    services[cs::GetTime] = [this](Registers& r) { GetTime(r); };
    services[cs::SetTime] = [this](Registers& r) { SetTime(r); };
}

void DosClock::GetDate(Registers& r) const {
    std::tm local = LocalTime(Now());
    r.cx = static_cast<std::uint16_t>(local.tm_year + 1900);
    r.set_dh(static_cast<std::uint8_t>(local.tm_mon + 1));
    r.set_dl(static_cast<std::uint8_t>(local.tm_mday));
    r.set_al(static_cast<std::uint8_t>(local.tm_wday));
}

void DosClock::GetTime(Registers& r) const {
    // The clock is read once, so that the seconds and hundredths belong to the same moment.
    Clock::time_point now = Now();
    std::tm local = LocalTime(now);
    r.set_ch(static_cast<std::uint8_t>(local.tm_hour));
    r.set_cl(static_cast<std::uint8_t>(local.tm_min));
    r.set_dh(static_cast<std::uint8_t>(local.tm_sec));
    r.set_dl(static_cast<std::uint8_t>(Centiseconds(now)));
}

// The time of day stays; only the day moves.
void DosClock::SetDate(Registers& r) {
    Clock::time_point now = Now();
    std::tm wanted = LocalTime(now);
    // Day 31 passes here for each month; PointOf turns it down in the shorter ones.
    if (r.cx < FirstYear || r.cx > LastYear || r.dh() < 1 || r.dh() > 12 || r.dl() < 1 || r.dl() > 31)
        return r.set_al(Refused);
    wanted.tm_year = r.cx - 1900;
    wanted.tm_mon = r.dh() - 1;
    wanted.tm_mday = r.dl();
    auto at = PointOf(wanted);
    if (!at) return r.set_al(Refused);
    // Both points are whole seconds, so the fraction of the running second stays: at 10:00:00.70,
    // one day on adds 86,400 s and keeps the .70.
    offset_ += *at - std::chrono::system_clock::from_time_t(std::chrono::system_clock::to_time_t(now));
    r.set_al(Accepted);
}

void DosClock::SetTime(Registers& r) {
    if (r.ch() > 23 || r.cl() > 59 || r.dh() > 59 || r.dl() > 99) return r.set_al(Refused);
    Clock::time_point now = Now();
    std::tm wanted = LocalTime(now);
    wanted.tm_hour = r.ch();
    wanted.tm_min = r.cl();
    wanted.tm_sec = r.dh();
    auto at = PointOf(wanted);
    if (!at) return r.set_al(Refused);
    Clock::time_point target = *at + std::chrono::milliseconds(r.dl() * 10);
    // Here the fraction is part of what was set, so the offset moves by the full difference from
    // now, hundredths included.
    offset_ += target - now;
    r.set_al(Accepted);
}

}  // namespace zu::machine
