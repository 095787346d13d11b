#include "machine/DosProcess.hpp"

#include <algorithm>

#include "machine/DosEnvironment.hpp"
#include "machine/DosFileSystem.hpp"
#include "machine/DosLayout.hpp"
#include "machine/HostNames.hpp"
#include "machine/Machine.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::machine {

namespace process_service = pc::dos_function;

namespace {
using pc::ParagraphBytes;
constexpr std::uint8_t LoadAndExecute = 0x00;
constexpr std::uint8_t LoadOnlyFunction = 0x01;
constexpr std::uint8_t OverlayLoad = 0x03;
constexpr std::size_t MaxTail = 126;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t FailedStartExit = 1;

namespace psp = pc::psp;
namespace exec_block = pc::exec_block;

// What a PSP holds of code: INT 20h at its start, INT 21h and RETF at DosCall.
constexpr std::uint8_t Int20[] = {0xCD, pc::TerminateInterrupt};
constexpr std::uint8_t Int21Retf[] = {0xCD, pc::DosInterrupt, 0xCB};

// INT 22h to 24h, from the vector table into a PSP or back.
void CopyExitVectors(Memory& m, std::uint16_t pspSegment, bool intoPsp) {
    for (std::uint16_t v = 0; v < 3; ++v) {
        const std::uint32_t vector = (pc::TerminateAddressInterrupt + v) * 4u;
        const auto kept = static_cast<std::uint16_t>(psp::TerminateVector + 4 * v);
        for (std::uint16_t word = 0; word < 4; word += 2) {
            const FarPtr copy{pspSegment, static_cast<std::uint16_t>(kept + word)};
            if (intoPsp) m.Write16(copy, m.Read16(vector + word));
            else m.Write16(vector + word, m.Read16(copy));
        }
    }
}

std::uint16_t ParagraphsFor(std::size_t bytes) {
    return static_cast<std::uint16_t>((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

FarPtr ReadFar(const Memory& m, FarPtr at) { return {m.Read16(at.Plus(2)), m.Read16(at)}; }

// The file name without its extension, as DOS 4 and later name a program's block.
std::string_view BlockName(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }
}  // namespace

DosProcess::DosProcess(Machine& machine, DosFileSystem& files)
    : machine_(machine), files_(files), arena_(machine.Mem(), ArenaStart, ArenaEnd) {}

void DosProcess::Register(DosServiceTable& services) {
    namespace ps = process_service;
    struct Entry {
        std::uint8_t number;
        void (DosProcess::*serve)(Registers&);
    };
    static constexpr Entry entries[] = {
        {ps::Allocate, &DosProcess::Allocate}, {ps::Free, &DosProcess::FreeBlock},
        {ps::Resize, &DosProcess::Resize},     {ps::Execute, &DosProcess::Execute},
        {ps::Exit, &DosProcess::Exit},         {ps::ReturnCode, &DosProcess::ReturnCode},
        {ps::GetPsp, &DosProcess::CurrentPsp}, {ps::GetPspDocumented, &DosProcess::CurrentPsp},
        {ps::KeepProcess, &DosProcess::KeepResident},
    };
    for (const Entry& e : entries) services[e.number] = [this, serve = e.serve](Registers& r) { (this->*serve)(r); };
}

std::uint16_t DosProcess::Owner() const {
    std::uint16_t current = machine_.CurrentPsp();
    return current != 0 ? current : DosOwner;
}

void DosProcess::RestoreExitVectors(std::uint16_t psp) { CopyExitVectors(machine_.Mem(), psp, false); }

void DosProcess::Terminate(std::uint8_t exitCode) { throw ProgramEnded{exitCode}; }

void DosProcess::EndByBreak() { throw ProgramEnded{0, process_service::EndedByBreak}; }

// --- memory ---

void DosProcess::Allocate(Registers& r) {
    MemoryResult m = arena_.Allocate(r.bx, Owner());
    if (m.error != 0) {
        if (m.error == dos_error::InsufficientMemory) r.bx = m.largest;
        return Fail(r, m.error);
    }
    r.ax = m.segment;
    Succeed(r);
}

void DosProcess::FreeBlock(Registers& r) {
    if (std::uint16_t error = arena_.Free(r.es)) return Fail(r, error);
    Succeed(r);
}

void DosProcess::Resize(Registers& r) {
    MemoryResult m = arena_.Resize(r.es, r.bx);
    if (m.error != 0) {
        if (m.error == dos_error::InsufficientMemory) r.bx = m.largest;
        return Fail(r, m.error);
    }
    Succeed(r);
}

// --- programs ---

void DosProcess::Exit(Registers& r) { Terminate(r.al()); }

void DosProcess::ReturnCode(Registers& r) {
    // DOS hands the code out once.
    r.ax = returnCode_;
    returnCode_ = 0;
    Succeed(r);
}

void DosProcess::CurrentPsp(Registers& r) { r.bx = machine_.CurrentPsp(); }

void DosProcess::Execute(Registers& r) {
    if (r.al() != LoadAndExecute && r.al() != LoadOnlyFunction && r.al() != OverlayLoad)
        return Fail(r, dos_error::InvalidFunction);
    ProgramFile file = files_.LocateProgram(machine_.Mem().ReadString({r.ds, r.dx}, MaxPathText + 1));
    if (file.error != 0) return Fail(r, file.error);
    if (r.al() == OverlayLoad) {
        if (std::uint16_t error = LoadOverlay(file.host, {r.es, r.bx})) return Fail(r, error);
        return Succeed(r);
    }
    Launch launch;
    bool builtIn = file.name == InterpreterFileName || file.path.starts_with(BuiltInDrive);
    if (builtIn) launch.program = machine_.FindProgram(file.name);
    if (launch.program == nullptr) {
        if (std::uint16_t error = ReadImage(file.host, launch)) return Fail(r, error);
    }
    launch.path = file.path;
    launch.parent = machine_.CurrentPsp();
    // The child's PSP keeps this as the address its end returns to.
    const FarPtr back = machine_.CallerReturnAddress(r);
    machine_.Mem().Write16(pc::TerminateAddressInterrupt * 4u, back.offset);
    machine_.Mem().Write16(pc::TerminateAddressInterrupt * 4u + 2, back.segment);
    std::uint16_t error = ReadParameterBlock({r.es, r.bx}, launch);
    if (error == 0 && r.al() == LoadOnlyFunction) error = LoadOnly(launch, {r.es, r.bx}, r);
    else if (error == 0) Start(launch, error);
    if (error != 0) return Fail(r, error);
    Succeed(r);
}

std::uint16_t DosProcess::ReadParameterBlock(FarPtr block, Launch& launch) const {
    const Memory& memory = machine_.Mem();
    std::uint16_t environment = memory.Read16(block.Plus(exec_block::Environment));
    if (environment == 0 && launch.parent != 0) environment = memory.Read16(FarPtr{launch.parent, psp::Environment});
    std::optional<std::string> strings = environment != 0 ? ReadEnvironmentStrings(memory, environment)
                                                          : EnvironmentStrings(machine_.Options().environment);
    if (!strings) return dos_error::BadEnvironment;
    launch.environment = std::move(*strings);
    FarPtr tail = ReadFar(memory, block.Plus(exec_block::Tail));
    std::size_t count = std::min<std::size_t>(memory.Read8(tail), MaxTail);
    for (std::uint16_t i = 1; i <= count; ++i) launch.tail.push_back(static_cast<char>(memory.Read8(tail.Plus(i))));
    launch.fcb1 = ReadFar(memory, block.Plus(exec_block::Fcb1));
    launch.fcb2 = ReadFar(memory, block.Plus(exec_block::Fcb2));
    return 0;
}

std::uint8_t DosProcess::RunFirstProgram(const GuestProgramInfo& program, std::string_view commandTail) {
    Launch launch;
    launch.program = &program;
    launch.environment = EnvironmentStrings(machine_.Options().environment);
    launch.path = files_.CurrentDirectoryText();
    if (launch.path.back() != '\\') launch.path += '\\';
    launch.path += UpperCp437(program.name);
    launch.tail = commandTail.substr(0, MaxTail);
    std::uint16_t error = 0;
    std::uint8_t code = Start(launch, error);
    return error != 0 ? FailedStartExit : code;
}

std::uint8_t DosProcess::Start(const Launch& launch, std::uint16_t& error) {
    if (launch.image) return StartImage(launch, error);
    std::uint16_t psp = 0;
    error = Load(launch, psp);
    if (error != 0) return 0;
    return Run(*launch.program, psp);
}

std::uint16_t DosProcess::Load(const Launch& launch, std::uint16_t& psp) {
    std::uint16_t environment = 0;
    if (std::uint16_t error = AllocateEnvironment(launch, environment)) return error;
    std::uint16_t paragraphs = static_cast<std::uint16_t>(psp::Paragraphs + ParagraphsFor(launch.program->memoryBytes));
    MemoryResult program = arena_.Allocate(paragraphs, Owner());
    if (program.error != 0) {
        arena_.Free(environment);
        return program.error;
    }
    psp = program.segment;
    Adopt(psp, environment, launch.program->name);
    BuildPsp(launch, psp, paragraphs, environment);
    return 0;
}

std::uint16_t DosProcess::AllocateEnvironment(const Launch& launch, std::uint16_t& segment) {
    std::string block = EnvironmentBlock(launch.environment, launch.path);
    if (block.size() > MaxEnvironmentBytes) return dos_error::BadEnvironment;
    MemoryResult environment = arena_.Allocate(ParagraphsFor(block.size() + EnvironmentRoom), Owner());
    if (environment.error != 0) return environment.error;
    segment = environment.segment;
    Memory& memory = machine_.Mem();
    std::uint32_t envStart = FarPtr{segment, 0}.Linear();
    for (std::uint32_t i = 0; i < arena_.SizeOf(segment) * std::uint32_t{ParagraphBytes}; ++i)
        memory.Write8(envStart + i, 0);
    memory.WriteBytes(envStart, block);
    return 0;
}

// The program's block and its environment belong to the program itself.
void DosProcess::Adopt(std::uint16_t psp, std::uint16_t environment, std::string_view name) {
    arena_.SetOwner(psp, psp, BlockName(UpperCp437(name)));
    arena_.SetOwner(environment, psp);
}

void DosProcess::BuildPsp(const Launch& launch, std::uint16_t segment, std::uint16_t paragraphs,
                          std::uint16_t environment) {
    Memory& m = machine_.Mem();
    auto at = [segment](std::uint16_t offset) { return FarPtr{segment, offset}; };
    for (std::uint16_t i = 0; i < psp::Bytes; ++i) m.Write8(at(i), 0);
    m.WriteBytes(at(0).Linear(), {reinterpret_cast<const char*>(Int20), sizeof Int20});
    m.Write16(at(psp::MemoryTop), static_cast<std::uint16_t>(segment + paragraphs));
    CopyExitVectors(m, segment, true);
    m.Write16(at(psp::ParentPsp), launch.parent != 0 ? launch.parent : segment);
    for (std::uint16_t h = 0; h < MaxHandles; ++h)
        m.Write8(at(static_cast<std::uint16_t>(psp::HandleTable + h)),
                 files_.Handles().Find(h) != nullptr ? static_cast<std::uint8_t>(h) : 0xFF);
    m.Write16(at(psp::Environment), environment);
    m.Write16(at(psp::HandleCount), static_cast<std::uint16_t>(MaxHandles));
    m.Write16(at(psp::HandleTablePointer), psp::HandleTable);
    m.Write16(at(psp::HandleTablePointer + 2), segment);
    m.Write16(at(psp::PreviousPsp), 0xFFFF);
    m.Write16(at(psp::PreviousPsp + 2), 0xFFFF);
    m.WriteBytes(at(psp::DosCall).Linear(), {reinterpret_cast<const char*>(Int21Retf), sizeof Int21Retf});
    for (auto [offset, fcb] : {std::pair{psp::Fcb1, launch.fcb1}, std::pair{psp::Fcb2, launch.fcb2}}) {
        bool given = !fcb.IsNull() && !(fcb.segment == 0xFFFF && fcb.offset == 0xFFFF);
        for (std::uint16_t i = 0; i < psp::FcbCopied; ++i)
            m.Write8(at(static_cast<std::uint16_t>(offset + i)), given ? m.Read8(fcb.Plus(i)) : (i == 0 ? 0 : ' '));
    }
    m.Write8(at(psp::TailCount), static_cast<std::uint8_t>(launch.tail.size()));
    m.WriteBytes(at(psp::TailText).Linear(), launch.tail);
    m.Write8(at(static_cast<std::uint16_t>(psp::TailText + launch.tail.size())), CarriageReturn);
}

std::uint8_t DosProcess::Run(const GuestProgramInfo& program, std::uint16_t psp) {
    // Whatever way the program ends, the machine is left as it was before it started.
    struct Running {
        Machine& machine;
        DosFileSystem& files;
        DosMemory& arena;
        std::uint16_t psp;
        FarPtr dta;
        DosFileTable::SavedHandles handles;
        bool entered = false;
        bool resident = false;  // a program that stays keeps its memory and files
        ~Running() {
            if (entered) machine.LeaveProgram();
            RestoreVectors();
            if (!resident) files.Handles().CloseOwnedBy(psp);
            files.Handles().RestoreStandardHandles(handles);
            if (!resident) arena.FreeOwnedBy(psp);
            files.SetDta(dta);
        }
        // INT 22h to 24h as the PSP kept them: a program's own break handler goes with it.
        void RestoreVectors() { CopyExitVectors(machine.Mem(), psp, false); }
    } running{machine_, files_, arena_, psp, files_.Dta(), files_.Handles().SaveStandardHandles()};
    machine_.EnterProgram(&program, psp);
    running.entered = true;
    files_.SetDta({psp, psp::Dta});
    auto data = static_cast<std::uint16_t>(psp + psp::Paragraphs);
    ProgramContext context{machine_, psp,
                           data,     static_cast<std::uint16_t>(program.memoryBytes - program.stackBytes),
                           data,     program.memoryBytes};
    std::uint8_t code = 0;
    std::uint8_t how = 0;
    try {
        code = program.entry(context);
    } catch (const ProgramEnded& ended) {
        code = ended.exitCode;
        how = ended.how;
        running.resident = how == process_service::EndedResident;
    }
    DropLoadedChildren();
    returnCode_ = static_cast<std::uint16_t>(how << 8 | code);
    return code;
}

}  // namespace zu::machine
