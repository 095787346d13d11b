// DosCalls: setting the clock, BREAK and VERIFY, and true names.
#include "interpreter/DataArea.hpp"
#include "interpreter/DosCalls.hpp"

namespace zu::interpreter {

namespace {
namespace service {
constexpr std::uint8_t SetDate = 0x2B;
constexpr std::uint8_t SetTime = 0x2D;
constexpr std::uint8_t SetVerify = 0x2E;
constexpr std::uint8_t BreakFlag = 0x33;
constexpr std::uint8_t GetVerify = 0x54;
constexpr std::uint8_t Allocate = 0x48;
constexpr std::uint8_t TrueName = 0x60;
constexpr std::uint8_t DeviceControl = 0x44;
}  // namespace service

namespace device_information {
constexpr std::uint8_t Get = 0;
constexpr std::uint16_t IsDevice = 0x0080;
constexpr std::uint16_t ConsoleOutput = 0x0002;
}  // namespace device_information

constexpr std::uint8_t GetBreak = 0;
constexpr std::uint8_t SetBreak = 1;
constexpr std::uint8_t ClockAccepted = 0;
}  // namespace

bool DosCalls::SetDate(const Date& date) {
    Registers r = Call(service::SetDate);
    r.cx = static_cast<std::uint16_t>(date.year);
    r.set_dh(static_cast<std::uint8_t>(date.month));
    r.set_dl(static_cast<std::uint8_t>(date.day));
    return Dos(r).al() == ClockAccepted;
}

bool DosCalls::SetTime(const Time& time) {
    Registers r = Call(service::SetTime);
    r.set_ch(static_cast<std::uint8_t>(time.hour));
    r.set_cl(static_cast<std::uint8_t>(time.minute));
    r.set_dh(static_cast<std::uint8_t>(time.second));
    r.set_dl(static_cast<std::uint8_t>(time.hundredths));
    return Dos(r).al() == ClockAccepted;
}

bool DosCalls::BreakChecking() {
    Registers r = Call(service::BreakFlag);
    r.set_al(GetBreak);
    return Dos(r).dl() != 0;
}

void DosCalls::SetBreakChecking(bool on) {
    Registers r = Call(service::BreakFlag);
    r.set_al(SetBreak);
    r.set_dl(on ? 1 : 0);
    Dos(r);
}

bool DosCalls::WritesToConsole(std::uint16_t handle) {
    namespace di = device_information;
    Registers r = Call(service::DeviceControl);
    r.set_al(di::Get);
    r.bx = handle;
    r = Dos(r);
    constexpr std::uint16_t console = di::IsDevice | di::ConsoleOutput;
    return !r.cf() && (r.dx & console) == console;
}

bool DosCalls::Verifying() { return Dos(Call(service::GetVerify)).al() != 0; }

void DosCalls::SetVerifying(bool on) {
    Registers r = Call(service::SetVerify);
    r.set_al(on ? 1 : 0);
    r.set_dl(0);
    Dos(r);
}

std::optional<std::string> DosCalls::TrueName(std::string_view path, std::uint16_t& error) {
    bus_.Write8(Data(area::PathB), 0);
    Registers r = Call(service::TrueName);
    r.si = PutPath(area::PathA, path).offset;
    r.di = area::PathB;
    r = Dos(r);
    if (r.cf()) {
        error = r.ax;
        return std::nullopt;
    }
    return ReadString(area::PathB, area::PathBytes);
}

std::uint32_t DosCalls::LargestFreeBytes() {
    constexpr std::uint16_t AllOfMemory = 0xFFFF;
    constexpr std::uint32_t ParagraphBytes = 16;
    Registers r = Call(service::Allocate);
    r.bx = AllOfMemory;
    r = Dos(r);
    return r.cf() ? r.bx * ParagraphBytes : AllOfMemory * ParagraphBytes;
}

}  // namespace zu::interpreter
