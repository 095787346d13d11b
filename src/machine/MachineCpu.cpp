// The machine as the x86 core sees it: which addresses hold native code, the
// I/O ports, and what a fault does.
#include "machine/Machine.hpp"

#include <cstdio>

namespace zu::machine {

namespace {
constexpr std::uint8_t FloatingBus = 0xFF;

// Modes 0 to 3 and 7 are text; 0 and 2 are shown as 1 and 3, without colour bursts.
bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }
}  // namespace

void Machine::ServeVideo(Registers& r) {
    const std::uint8_t mode = r.al() & 0x7F;
    if (r.ah() == pc::video_service::SetMode && !IsTextMode(mode) && cpu_ && cpu_->Depth() > 0) {
        char what[64];
        std::snprintf(what, sizeof what, "graphics mode %02Xh, which this PC does not show", mode);
        Fault(what);
    }
    if (r.ah() == pc::video_service::SetMode && (mode == 0 || mode == 2))
        r.set_al(static_cast<std::uint8_t>((r.al() & 0x80) | (mode + 1)));
    video_.Handle(r);
}

Cpu& Machine::Processor() {
    if (!cpu_) cpu_ = std::make_unique<Cpu>(memory_, static_cast<CpuHost&>(*this));
    return *cpu_;
}

bool Machine::IsNativeRoutine(std::uint32_t linear) const {
    for (const Routine& routine : routines_)
        if (routine.address == linear) return true;
    return false;
}

// Guest code ran up to here: the cells it may have written are drawn at the
// next look, as what the BIOS writes is.
void Machine::NativeInterrupt(std::uint8_t number, Registers& r) {
    video_.NoteDirectWrites();
    Interrupt(number, r);
}

void Machine::NativeCall(FarPtr at, Registers& r) {
    video_.NoteDirectWrites();
    CallFar(at, r);
}

std::uint8_t Machine::PortIn(std::uint16_t) { return FloatingBus; }

void Machine::PortOut(std::uint16_t, std::uint8_t) {}

void Machine::Fault(const std::string& what) {
    const std::string message = "\r\nProgram stopped: " + what + "\r\n";
    for (char c : message) dos_->Console().Write(static_cast<std::uint8_t>(c));
    dos_->Process().Terminate(FaultExitCode);
}

}  // namespace zu::machine
