#include "machine/DosSwitches.hpp"

namespace zu::machine {

namespace switch_service {
inline constexpr std::uint8_t SetVerify = 0x2E;
inline constexpr std::uint8_t BreakFlag = 0x33;
inline constexpr std::uint8_t GetVerify = 0x54;
}  // namespace switch_service

namespace {
constexpr std::uint8_t GetBreak = 0x00;
constexpr std::uint8_t SetBreak = 0x01;
constexpr std::uint8_t Unknown = 0xFF;
}  // namespace

void DosSwitches::Register(DosServiceTable& services) {
    namespace ss = switch_service;
    services[ss::BreakFlag] = [this](Registers& r) { BreakFlag(r); };
    services[ss::SetVerify] = [this](Registers& r) { verify_ = r.al() != 0; };
    services[ss::GetVerify] = [this](Registers& r) { r.set_al(verify_ ? 1 : 0); };
}

void DosSwitches::BreakFlag(Registers& r) {
    if (r.al() == GetBreak) {
        r.set_dl(breakChecking_ ? 1 : 0);
    } else if (r.al() == SetBreak) {
        breakChecking_ = r.dl() != 0;
    } else {
        r.set_al(Unknown);
    }
}

}  // namespace zu::machine
