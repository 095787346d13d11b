#include "machine/Machine.hpp"

#include "machine/DosDrives.hpp"
#include "pc/DosNames.hpp"

namespace zu::machine {

namespace {
constexpr FarPtr NoOpRoutine{0xF000, 0xFF53};
constexpr FarPtr VideoRoutine{0xF000, 0xF065};
constexpr FarPtr KeyboardRoutine{0xF000, 0xE82E};
constexpr FarPtr DosRoutine{0xF800, 0x0010};
constexpr FarPtr TerminateRoutine{0xF800, 0x0000};
constexpr FarPtr BreakRoutine{0xF800, 0x0020};
constexpr FarPtr CriticalErrorRoutine{0xF800, 0x0030};
constexpr std::uint16_t GuestRoutineSegment = 0xF900;
constexpr std::uint16_t ReturnSegment = 0xF000;
constexpr std::uint16_t ReturnOffset = 0xFFF0;
constexpr std::uint16_t InterruptFrameBytes = 6;  // flags, segment and offset of the return
// VideoRoutine as its interrupt vector holds it: segment high, offset low.
constexpr std::uint32_t VideoVector = std::uint32_t{VideoRoutine.segment} << 16 | VideoRoutine.offset;
}  // namespace

std::vector<std::pair<std::string, std::string>> MachineOptions::DefaultEnvironment() {
    return {{"COMSPEC", "Z:\\" + std::string(InterpreterFileName)}, {"PATH", "C:\\;Z:\\"}, {"PROMPT", "$P$G"}};
}

Machine::Machine(MachineOptions options) : options_(std::move(options)), video_(memory_) {
    routines_.reserve(64);
    running_.reserve(32);
    video_.SetMode(options_.videoMode);
    InstallBiosRoutines();
    InstallProgramBios();
    dos_ = std::make_unique<Dos>(*this, options_);
}

Machine::~Machine() = default;

FarPtr Machine::PlaceRoutine(FarPtr at, NativeRoutine routine) {
    routines_.push_back({at.Linear(), std::move(routine)});
    // Where guest code jumps to it, the x86 core stops on these.
    memory_.Write8(at, NativeTrap[0]);
    memory_.Write8(at.Plus(1), NativeTrap[1]);
    return at;
}

void Machine::InstallBiosRoutines() {
    static_assert(CpuReturnAddress == FarPtr{ReturnSegment, ReturnOffset});
    memory_.Write8(CpuReturnAddress, NativeTrap[0]);
    memory_.Write8(CpuReturnAddress.Plus(1), NativeTrap[1]);
    PlaceRoutine(NoOpRoutine, [](Registers&) {});
    for (std::uint32_t n = 0; n < 256; ++n) {
        memory_.Write16(n * 4, NoOpRoutine.offset);
        memory_.Write16(n * 4 + 2, NoOpRoutine.segment);
    }
    SetVector(VideoInterrupt, PlaceRoutine(VideoRoutine, [this](Registers& r) { ServeVideo(r); }));
    SetVector(KeyboardInterrupt, PlaceRoutine(KeyboardRoutine, [this](Registers& r) { keyboard_.Handle(r); }));
    SetVector(DosInterrupt, PlaceRoutine(DosRoutine, [this](Registers& r) { dos_->Handle(r); }));
    SetVector(TerminateInterrupt, PlaceRoutine(TerminateRoutine, [this](Registers& r) { dos_->Terminate(r); }));
    // Until a program hooks it, a break ends the program that runs.
    SetVector(pc::BreakInterrupt, PlaceRoutine(BreakRoutine, [](Registers& r) { r.set_cf(true); }));
    // Nobody is asked "Abort, Retry, Ignore, Fail?" here: a critical error fails the call.
    SetVector(pc::CriticalErrorInterrupt, PlaceRoutine(CriticalErrorRoutine, [](Registers& r) {
                  r.set_al(pc::critical_error::Fail);
              }));
}

bool Machine::CriticalErrorHooked() const {
    return memory_.ReadFarPtr(pc::CriticalErrorInterrupt * 4u) != CriticalErrorRoutine;
}

FarPtr Machine::RegisterRoutine(NativeRoutine routine) {
    FarPtr at{GuestRoutineSegment, nextRoutineOffset_};
    nextRoutineOffset_ = static_cast<std::uint16_t>(nextRoutineOffset_ + 16);
    return PlaceRoutine(at, std::move(routine));
}

void Machine::CallFar(FarPtr target, Registers& r) {
    std::uint32_t address = target.Linear();
    // The video BIOS skips the table, also when a hook of INT 10h continues there.
    if (address == VideoRoutine.Linear()) {
        ServeVideo(r);
        return;
    }
    for (auto& routine : routines_) {
        if (routine.address == address) {
            routine.code(r);
            return;
        }
    }
    // Guest code: a vector a program hooked, or a routine it placed there.
    if (cpu_) cpu_->Call(target, r);
    // Without a core nothing lives there: behave as a bare IRET.
}

// Where the frame of an INT goes (flags, then the return address), when it
// wraps neither its segment nor the top of the address space; null when it
// does, and PushFrameByWords writes it word by word.
inline std::uint8_t* Machine::FrameRun(const Registers& r) {
    const std::uint16_t sp = r.sp;
    if (sp < InterruptFrameBytes && sp != 0) return nullptr;
    const std::uint32_t linear = std::uint32_t{r.ss} * 16 + static_cast<std::uint16_t>(sp - InterruptFrameBytes);
    return linear <= Memory::Size - InterruptFrameBytes ? memory_.Bytes(linear) : nullptr;
}

namespace {
void WriteFrame(std::uint8_t* frame, std::uint16_t flags) {
    const std::uint16_t words[] = {ReturnOffset, ReturnSegment, flags};
    for (int i = 0; i < 3; ++i) {
        frame[2 * i] = static_cast<std::uint8_t>(words[i]);
        frame[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
}
}  // namespace

inline void Machine::PushInterruptFrame(Registers& r) {
    std::uint8_t* frame = FrameRun(r);
    if (frame == nullptr) [[unlikely]] {
        PushFrameByWords(r);
        return;
    }
    WriteFrame(frame, r.flags);
    r.sp = static_cast<std::uint16_t>(r.sp - InterruptFrameBytes);
}

void Machine::PushFrameByWords(Registers& r) {
    const std::uint16_t ss = r.ss, sp = r.sp, flags = r.flags;
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - 2)}, flags);
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - 4)}, ReturnSegment);
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - InterruptFrameBytes)}, ReturnOffset);
    r.sp = static_cast<std::uint16_t>(sp - InterruptFrameBytes);
}

void Machine::Interrupt(std::uint8_t number, Registers& r) {
    if (number == VideoInterrupt && ServeScreenRead(r)) return;
    if (number == DosInterrupt && inputObserver_ && IsInterpreterRequest(r)) [[unlikely]] {
        DispatchObserved(r);
        return;
    }
    Dispatch(number, r);
}

// Reading one screen cell takes three video BIOS calls (mode, cursor move,
// read). While INT 10h names the BIOS's own routine and the frame wraps
// nothing, those are served here: the frame is written below SS:SP as for
// any INT, and the service runs inline. It calls nothing and leaves SP alone,
// so neither the depth nor SP need stepping down and back. Anything else
// returns false, having done nothing.
inline bool Machine::ServeScreenRead(Registers& r) {
    if (memory_.Read32(VideoInterrupt * 4u) != VideoVector || !Video::IsScreenReadService(r.ah())) return false;
    std::uint8_t* frame = FrameRun(r);
    if (frame == nullptr) return false;
    WriteFrame(frame, r.flags);
    video_.Handle(r);
    return true;
}

void Machine::Dispatch(std::uint8_t number, Registers& r) {
    const FarPtr vector = memory_.ReadFarPtr(number * 4u);
    PushInterruptFrame(r);
    ++depth_;
    struct DepthGuard {
        unsigned& depth;
        ~DepthGuard() { --depth; }
    } guard{depth_};
    CallFar(vector, r);
    r.sp = static_cast<std::uint16_t>(r.sp + InterruptFrameBytes);
}

void Machine::DispatchObserved(Registers& r) {
    Registers request = r;
    Dispatch(DosInterrupt, r);
    ReportInput(request);
}

bool Machine::IsInterpreterRequest(const Registers& r) const {
    if (r.ah() != pc::dos_function::BufferedInput || running_.empty()) return false;
    const RunningProgram& current = running_.back();
    return current.depth == depth_ && current.program != nullptr && current.program->commandInterpreter;
}

void Machine::ReportInput(const Registers& r) {
    FarPtr buffer{r.ds, r.dx};
    std::uint8_t count = memory_.Read8(buffer.Plus(1));
    char text[256];
    for (std::uint8_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(memory_.Read8(buffer.Plus(static_cast<std::uint16_t>(2 + i))));
    inputObserver_(std::string_view(text, count));
}

void Machine::SetFace(Face* face) {
    face_ = face;
    keyboard_.SetFace(face);
    dos_->Console().SetFace(face);
}

void Machine::AddProgram(GuestProgramInfo program) { programs_.push_back(std::move(program)); }

void Machine::AddBuiltInProgram(GuestProgramInfo program) {
    dos_->Files().Drives().AddBuiltInFile(program.name);
    AddProgram(std::move(program));
}

const GuestProgramInfo* Machine::FindProgram(std::string_view fileName) const {
    for (const auto& p : programs_)
        if (pc::SameDosName(p.name, fileName)) return &p;
    return nullptr;
}

void Machine::EnterProgram(const GuestProgramInfo* program, std::uint16_t psp) {
    running_.push_back({program, psp, depth_});
}

void Machine::LeaveProgram() {
    if (!running_.empty()) running_.pop_back();
}

RunResult Machine::Run(std::string_view programName, std::string_view commandTail) {
    const GuestProgramInfo* program = FindProgram(programName);
    if (program == nullptr) return {true, 1};
    try {
        return {true, dos_->Process().RunFirstProgram(*program, commandTail)};
    } catch (const RunEnded&) {
        return {false, 0};
    }
}

}  // namespace zu::machine
