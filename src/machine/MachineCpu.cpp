// The machine as the x86 core sees it: which addresses hold native code, the
// I/O ports, and what a fault does.
#include "machine/Machine.hpp"

namespace zu::machine {

namespace {
constexpr std::uint8_t FloatingBus = 0xFF;
}  // namespace

Cpu& Machine::Processor() {
    if (!cpu_) cpu_ = std::make_unique<Cpu>(memory_, static_cast<CpuHost&>(*this));
    return *cpu_;
}

bool Machine::IsNativeRoutine(std::uint32_t linear) const {
    for (const Routine& routine : routines_)
        if (routine.address == linear) return true;
    return false;
}

std::uint8_t Machine::PortIn(std::uint16_t) { return FloatingBus; }

void Machine::PortOut(std::uint16_t, std::uint8_t) {}

void Machine::Fault(const std::string& what) {
    const std::string message = "\r\nProgram stopped: " + what + "\r\n";
    for (char c : message) dos_->Console().Write(static_cast<std::uint8_t>(c));
    dos_->Process().Terminate(FaultExitCode);
}

}  // namespace zu::machine
