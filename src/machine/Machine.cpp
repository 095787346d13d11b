#include "machine/Machine.hpp"

#include <algorithm>

namespace zu::machine {

namespace {
constexpr FarPtr NoOpRoutine{0xF000, 0xFF53};
constexpr FarPtr VideoRoutine{0xF000, 0xF065};
constexpr FarPtr KeyboardRoutine{0xF000, 0xE82E};
constexpr FarPtr DosRoutine{0xF800, 0x0010};
constexpr FarPtr TerminateRoutine{0xF800, 0x0000};
constexpr std::uint16_t GuestRoutineSegment = 0xF900;
constexpr std::uint16_t ReturnSegment = 0xF000;
constexpr std::uint16_t ReturnOffset = 0xFFF0;
constexpr std::uint16_t InterruptFrameBytes = 6;  // flags, segment and offset of the return

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
    });
}
}  // namespace

std::vector<std::pair<std::string, std::string>> MachineOptions::DefaultEnvironment() {
    return {{"COMSPEC", "Z:\\COMMAND.COM"}, {"PATH", "C:\\"}, {"PROMPT", "$P$G"}};
}

Machine::Machine(MachineOptions options) : options_(std::move(options)), video_(memory_) {
    routines_.reserve(64);
    running_.reserve(32);
    video_.SetMode(options_.videoMode);
    InstallBiosRoutines();
    dos_ = std::make_unique<Dos>(*this, options_);
}

Machine::~Machine() = default;

FarPtr Machine::PlaceRoutine(FarPtr at, NativeRoutine routine) {
    routines_.push_back({at.Linear(), std::move(routine)});
    return at;
}

void Machine::InstallBiosRoutines() {
    PlaceRoutine(NoOpRoutine, [](Registers&) {});
    for (std::uint32_t n = 0; n < 256; ++n) {
        memory_.Write16(n * 4, NoOpRoutine.offset);
        memory_.Write16(n * 4 + 2, NoOpRoutine.segment);
    }
    auto setVector = [this](std::uint8_t n, FarPtr at) {
        memory_.Write16(n * 4u, at.offset);
        memory_.Write16(n * 4u + 2, at.segment);
    };
    setVector(VideoInterrupt, PlaceRoutine(VideoRoutine, [this](Registers& r) { video_.Handle(r); }));
    setVector(KeyboardInterrupt, PlaceRoutine(KeyboardRoutine, [this](Registers& r) { keyboard_.Handle(r); }));
    setVector(DosInterrupt, PlaceRoutine(DosRoutine, [this](Registers& r) { dos_->Handle(r); }));
    setVector(TerminateInterrupt, PlaceRoutine(TerminateRoutine, [this](Registers& r) { dos_->Terminate(r); }));
}

FarPtr Machine::RegisterRoutine(NativeRoutine routine) {
    FarPtr at{GuestRoutineSegment, nextRoutineOffset_};
    nextRoutineOffset_ = static_cast<std::uint16_t>(nextRoutineOffset_ + 16);
    return PlaceRoutine(at, std::move(routine));
}

void Machine::CallFar(FarPtr target, Registers& r) {
    std::uint32_t address = target.Linear();
    // Reading one screen cell takes three video BIOS calls; they skip the table.
    if (address == VideoRoutine.Linear()) {
        video_.Handle(r);
        return;
    }
    for (auto& routine : routines_) {
        if (routine.address == address) {
            routine.code(r);
            return;
        }
    }
    // Nothing lives there: behave as a bare IRET.
}

// What the INT instruction pushes: flags, then the return address. Reading a
// screen cell takes three interrupts, so the usual case, a frame that wraps
// neither its segment nor the address space, is written in one run here and
// the rest is left to PushFrameByWords.
inline void Machine::PushInterruptFrame(Registers& r) {
    const std::uint16_t sp = r.sp;
    const auto top = static_cast<std::uint16_t>(sp - InterruptFrameBytes);
    std::uint8_t* frame = sp >= InterruptFrameBytes || sp == 0
                              ? memory_.Run(FarPtr{r.ss, top}.Linear(), InterruptFrameBytes) : nullptr;
    if (frame == nullptr) {
        PushFrameByWords(r);
        return;
    }
    const std::uint16_t words[] = {ReturnOffset, ReturnSegment, r.flags};
    for (int i = 0; i < 3; ++i) {
        frame[2 * i] = static_cast<std::uint8_t>(words[i]);
        frame[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    r.sp = top;
}

void Machine::PushFrameByWords(Registers& r) {
    const std::uint16_t ss = r.ss, sp = r.sp, flags = r.flags;
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - 2)}, flags);
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - 4)}, ReturnSegment);
    memory_.Write16(FarPtr{ss, static_cast<std::uint16_t>(sp - InterruptFrameBytes)}, ReturnOffset);
    r.sp = static_cast<std::uint16_t>(sp - InterruptFrameBytes);
}

void Machine::Interrupt(std::uint8_t number, Registers& r) {
    if (inputObserver_ && IsInterpreterRequest(number, r)) {
        Registers request = r;
        Dispatch(number, r);
        ReportInput(request);
        return;
    }
    Dispatch(number, r);
}

void Machine::Dispatch(std::uint8_t number, Registers& r) {
    FarPtr vector = memory_.ReadFarPtr(number * 4u);
    PushInterruptFrame(r);
    ++depth_;
    struct DepthGuard {
        unsigned& depth;
        ~DepthGuard() { --depth; }
    } guard{depth_};
    CallFar(vector, r);
    r.sp = static_cast<std::uint16_t>(r.sp + InterruptFrameBytes);
}

bool Machine::IsInterpreterRequest(std::uint8_t number, const Registers& r) const {
    if (number != DosInterrupt || r.ah() != 0x0A || running_.empty()) return false;
    const RunningProgram& current = running_.back();
    return current.depth == depth_ && current.program != nullptr && SameName(current.program->name, "COMMAND.COM");
}

void Machine::ReportInput(const Registers& r) {
    FarPtr buffer{r.ds, r.dx};
    std::uint8_t count = memory_.Read8(buffer.Plus(1));
    char text[256];
    for (std::uint8_t i = 0; i < count; ++i) text[i] = static_cast<char>(memory_.Read8(buffer.Plus(static_cast<std::uint16_t>(2 + i))));
    inputObserver_(std::string_view(text, count));
}

void Machine::SetFace(Face* face) {
    keyboard_.SetFace(face);
    dos_->Console().SetFace(face);
}

void Machine::AddProgram(GuestProgramInfo program) { programs_.push_back(std::move(program)); }

const GuestProgramInfo* Machine::FindProgram(std::string_view fileName) const {
    for (const auto& p : programs_)
        if (SameName(p.name, fileName)) return &p;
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
