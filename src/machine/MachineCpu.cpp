// The machine as the x86 core sees it: which addresses hold native code, the
// I/O ports, and what a fault does.
#include "machine/Machine.hpp"

#include "machine/DosProcess.hpp"

#include <cstdio>

namespace zu::machine {

namespace {
// Where the IBM PC's BIOS keeps these services.
constexpr FarPtr TimerRoutine{0xF000, 0xFEA5};
constexpr FarPtr ClockRoutine{0xF000, 0xFE6E};
constexpr FarPtr EquipmentRoutine{0xF000, 0xF84D};
constexpr FarPtr MemorySizeRoutine{0xF000, 0xF841};
constexpr FarPtr SystemRoutine{0xF000, 0xF859};
constexpr std::uint8_t TimerInterrupt = 0x08;
constexpr std::uint8_t UserTickInterrupt = 0x1C;
constexpr std::uint8_t EquipmentInterrupt = 0x11;
constexpr std::uint8_t MemorySizeInterrupt = 0x12;
constexpr std::uint8_t ClockInterrupt = 0x1A;
constexpr std::uint8_t SystemInterrupt = 0x15;
constexpr std::uint8_t ExtendedMemorySize = 0x88;
constexpr std::uint8_t Unsupported = 0x86;  // what INT 15h answers in AH for a service it lacks
constexpr std::uint32_t EquipmentWord = 0x410;  // 40:10
constexpr std::uint32_t MemoryKilobytes = 0x413;  // 40:13
constexpr std::uint16_t ConventionalKilobytes = 640;
// 80x25 colour, or monochrome, as the initial video mode bits say.
constexpr std::uint16_t ColourEquipment = 0x0020, MonoEquipment = 0x0030;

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

void Machine::SetVector(std::uint8_t number, FarPtr at) {
    memory_.Write16(number * 4u, at.offset);
    memory_.Write16(number * 4u + 2, at.segment);
}

void Machine::InstallProgramBios() {
    timer_.SetFromHost();
    memory_.Write16(EquipmentWord, options_.videoMode == 7 ? MonoEquipment : ColourEquipment);
    memory_.Write16(MemoryKilobytes, ConventionalKilobytes);
    // A hardware interrupt: the registers of the code it broke into stay as
    // they were. Each tick also lets the face show what a busy program wrote
    // and take a signal to end.
    SetVector(TimerInterrupt, PlaceRoutine(TimerRoutine, [this](Registers& r) {
                  timer_.Tick();
                  video_.NoteDirectWrites();
                  if (face_ != nullptr) face_->ScreenWritten();
                  Registers hook = r;
                  Interrupt(UserTickInterrupt, hook);
              }));
    SetVector(ClockInterrupt, PlaceRoutine(ClockRoutine, [this](Registers& r) { timer_.Handle(r); }));
    SetVector(EquipmentInterrupt,
              PlaceRoutine(EquipmentRoutine, [this](Registers& r) { r.ax = memory_.Read16(EquipmentWord); }));
    SetVector(MemorySizeInterrupt,
              PlaceRoutine(MemorySizeRoutine, [this](Registers& r) { r.ax = memory_.Read16(MemoryKilobytes); }));
    // INT 15h as programs probe it: no extended memory, and no other service.
    SetVector(SystemInterrupt, PlaceRoutine(SystemRoutine, [](Registers& r) {
                  if (r.ah() == ExtendedMemorySize) {
                      r.ax = 0;
                      r.set_cf(false);
                      return;
                  }
                  r.set_ah(Unsupported);
                  r.set_cf(true);
              }));
}

Cpu& Machine::Processor() {
    video_.UpdateDataArea();
    if (!cpu_) cpu_ = std::make_unique<Cpu>(memory_, static_cast<CpuHost&>(*this));
    return *cpu_;
}

// A hook chaining on to DOS jumps there with its caller's frame on the
// stack; an INT the core hands straight to DOS has the machine's frame there,
// and the caller is where the core stopped.
FarPtr Machine::CallerReturnAddress(const Registers& r) {
    const FarPtr frame = memory_.ReadFarPtr(FarPtr{r.ss, r.sp}.Linear());
    if (frame == CpuReturnAddress && cpu_ && cpu_->Depth() > 0) return cpu_->StoppedAt();
    return frame;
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
    try {
        Interrupt(number, r);
    } catch (const ProgramEnded& ended) {
        ResumeAfterLoadedChild(ended, r);
    }
    video_.UpdateDataArea();
}

void Machine::NativeCall(FarPtr at, Registers& r) {
    video_.NoteDirectWrites();
    try {
        CallFar(at, r);
    } catch (const ProgramEnded& ended) {
        ResumeAfterLoadedChild(ended, r);
    }
}

// A program loaded by function 4Bh 01h runs in its parent's code: its end
// goes back there, as DOS goes back, instead of ending the parent.
void Machine::ResumeAfterLoadedChild(const ProgramEnded& ended, Registers& r) {
    FarPtr resume;
    if (!dos_->Process().EndLoadedChild(ended, r, resume)) throw;
    cpu_->ResumeAt(resume);
}

std::uint8_t Machine::PortIn(std::uint16_t port) { return ports_.In(port); }

void Machine::PortOut(std::uint16_t port, std::uint8_t value) { ports_.Out(port, value); }

void Machine::Fault(const std::string& what) {
    const std::string message = "\r\nProgram stopped: " + what + "\r\n";
    for (char c : message) dos_->Console().Write(static_cast<std::uint8_t>(c));
    dos_->Process().Terminate(FaultExitCode);
}

}  // namespace zu::machine
