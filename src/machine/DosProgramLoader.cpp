// Loading and starting x86 programs from files, as DOS 5 does: a .COM at
// offset 100h of the largest free block, an .EXE after its PSP with its
// relocations applied and the memory its header asks for.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "machine/DosProcess.hpp"
#include "machine/Machine.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::machine {

namespace {
namespace psp = pc::psp;
namespace exec_block = pc::exec_block;
constexpr std::uint16_t ComStart = 0x0100;
constexpr std::uint16_t StackWord = 2;
constexpr std::uint16_t InterruptFrame = 6;  // IP, CS and flags
constexpr std::uint32_t SegmentParagraphs = 0x1000;
constexpr std::uint32_t MostParagraphs = 0xFFFF;
// What DOS 5 leaves in the registers a program starts with.
constexpr std::uint16_t StartCx = 0x00FF;
constexpr std::uint16_t StartBp = 0x091C;

std::uint32_t ParagraphsOf(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + 15) / 16); }

std::string_view FileNameOf(std::string_view path) { return path.substr(path.find_last_of("\\:") + 1); }
}  // namespace

std::uint16_t DosProcess::ReadImage(const std::filesystem::path& host, Launch& launch) const {
    if (host.empty()) return dos_error::BadFormat;  // drive Z: holds built-in programs only
    std::ifstream in(host, std::ios::binary);
    if (!in) return dos_error::AccessDenied;
    // More than the megabyte cannot be loaded anyway.
    std::string bytes;
    bytes.resize(Memory::Size + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > Memory::Size) return dos_error::InsufficientMemory;
    launch.image = ReadProgramImage(bytes);
    return launch.image ? 0 : dos_error::BadFormat;
}

std::uint8_t DosProcess::StartImage(const Launch& launch, std::uint16_t& error) {
    std::uint16_t psp = 0;
    ImageStart start;
    error = LoadImage(launch, psp, start);
    if (error != 0) return 0;
    Cpu& cpu = machine_.Processor();
    GuestProgramInfo program{FileNameOf(launch.path), 0, 0, [&cpu, &start](ProgramContext&) {
                                 Registers r = start.registers;
                                 cpu.Call(start.code, r);
                                 return std::uint8_t{0};
                             }};
    return Run(program, psp);
}

std::uint16_t DosProcess::LoadImage(const Launch& launch, std::uint16_t& psp, ImageStart& start) {
    std::uint16_t environment = 0;
    if (std::uint16_t error = AllocateEnvironment(launch, environment)) return error;
    MemoryResult block = AllocateImage(*launch.image);
    if (block.error != 0) {
        arena_.Free(environment);
        return block.error;
    }
    psp = block.segment;
    const std::uint16_t paragraphs = arena_.SizeOf(psp);
    Adopt(psp, environment, FileNameOf(launch.path));
    BuildPsp(launch, psp, paragraphs, environment);
    PlaceModule(*launch.image, psp, paragraphs, start);
    return 0;
}

// A .COM gets the largest block there is; an .EXE what its header asks for,
// at least its minimum.
MemoryResult DosProcess::AllocateImage(const ProgramImage& image) {
    const std::uint32_t base = psp::Paragraphs + ParagraphsOf(image.module.size());
    const std::uint32_t needed = base + (image.exe ? image.minimumExtra : ParagraphsOf(StackWord));
    const std::uint32_t wanted = image.exe ? std::min(base + image.maximumExtra, MostParagraphs) : MostParagraphs;
    const std::uint16_t largest = arena_.LargestFree();
    if (needed > largest) return {dos_error::InsufficientMemory, 0, largest};
    return arena_.Allocate(static_cast<std::uint16_t>(std::min<std::uint32_t>(wanted, largest)), Owner());
}

void DosProcess::PlaceModule(const ProgramImage& image, std::uint16_t psp, std::uint16_t paragraphs,
                             ImageStart& start) {
    Memory& m = machine_.Mem();
    Registers& r = start.registers;
    r = Registers{};
    r.ds = r.es = psp;
    if (image.exe) {
        const auto load = static_cast<std::uint16_t>(psp + psp::Paragraphs);
        PlaceLoadModule(image, load, load);
        start.code = {static_cast<std::uint16_t>(load + image.cs), image.ip};
        r.ss = static_cast<std::uint16_t>(load + image.ss);
        r.sp = image.sp;
    } else {
        m.WriteBytes(FarPtr{psp, ComStart}.Linear(), image.module);
        start.code = {psp, ComStart};
        r.ss = psp;
        // A word 0 on the stack: RET at the end goes to PSP:0000, INT 20h.
        r.sp = paragraphs >= SegmentParagraphs ? 0xFFFE : static_cast<std::uint16_t>(paragraphs * 16 - StackWord);
        m.Write16(FarPtr{r.ss, r.sp}, 0);
    }
    r.cx = StartCx;
    r.dx = psp;
    r.si = start.code.offset;
    r.di = r.sp;
    r.bp = StartBp;
}

// The module at load:0000, its segment words moved by factor (the load
// segment itself, unless an overlay's caller says otherwise).
void DosProcess::PlaceLoadModule(const ProgramImage& image, std::uint16_t load, std::uint16_t factor) {
    Memory& m = machine_.Mem();
    m.WriteBytes(FarPtr{load, 0}.Linear(), image.module);
    for (const Relocation& fix : image.relocations) {
        const FarPtr at{static_cast<std::uint16_t>(load + fix.segment), fix.offset};
        m.Write16(at, static_cast<std::uint16_t>(m.Read16(at) + factor));
    }
}

// 4B03h: a program file's module at a segment of the caller's memory, with
// no PSP and no memory of its own; a .COM is its file as it stands.
std::uint16_t DosProcess::LoadOverlay(const std::filesystem::path& host, FarPtr block) {
    Launch launch;
    if (std::uint16_t error = ReadImage(host, launch)) return error;
    const Memory& m = machine_.Mem();
    PlaceLoadModule(*launch.image, m.Read16(block.Plus(exec_block::OverlaySegment)),
                    m.Read16(block.Plus(exec_block::RelocationFactor)));
    return 0;
}

// 4Bh 01h: the program placed as for a start, its PSP the current one; the
// caller runs it. The word at its SS:SP is the AX it would start with.
std::uint16_t DosProcess::LoadOnly(const Launch& launch, FarPtr block, const Registers& caller) {
    if (!launch.image) return dos_error::BadFormat;  // the built-in interpreter has no code to hand over
    std::uint16_t psp = 0;
    ImageStart start;
    if (std::uint16_t error = LoadImage(launch, psp, start)) return error;
    Memory& m = machine_.Mem();
    const Registers& r = start.registers;
    const auto sp = static_cast<std::uint16_t>(r.sp - StackWord);
    m.Write16(FarPtr{r.ss, sp}, r.ax);
    const std::uint16_t words[] = {sp, r.ss, start.code.offset, start.code.segment};
    for (std::uint16_t i = 0; i < 4; ++i)
        m.Write16(block.Plus(static_cast<std::uint16_t>(exec_block::StartStack + 2 * i)), words[i]);
    // The caller's stack once its INT has returned, for the child's end.
    if (launch.parent != 0) {
        m.Write16(FarPtr{launch.parent, psp::CallerStack}, static_cast<std::uint16_t>(caller.sp + InterruptFrame));
        m.Write16(FarPtr{launch.parent, psp::CallerStack + 2}, caller.ss);
    }
    machine_.EnterProgram(nullptr, psp);
    loaded_.push_back(psp);
    files_.SetDta({psp, psp::Dta});
    return 0;
}

bool DosProcess::EndLoadedChild(const ProgramEnded& ended, Registers& r, FarPtr& resume) {
    if (loaded_.empty() || machine_.CurrentPsp() != loaded_.back()) return false;
    const std::uint16_t psp = loaded_.back();
    loaded_.pop_back();
    Memory& m = machine_.Mem();
    resume = {m.Read16(FarPtr{psp, psp::TerminateVector + 2}), m.Read16(FarPtr{psp, psp::TerminateVector})};
    const std::uint16_t parent = m.Read16(FarPtr{psp, psp::ParentPsp});
    r.sp = m.Read16(FarPtr{parent, psp::CallerStack});
    r.ss = m.Read16(FarPtr{parent, psp::CallerStack + 2});
    RestoreExitVectors(psp);
    if (ended.how != pc::dos_function::EndedResident) {
        files_.Handles().CloseOwnedBy(psp);
        arena_.FreeOwnedBy(psp);
    }
    machine_.LeaveProgram();
    returnCode_ = static_cast<std::uint16_t>(ended.how << 8 | ended.exitCode);
    files_.SetDta({parent, psp::Dta});
    return true;
}

// A program that ends while one it loaded is still current takes it along.
void DosProcess::DropLoadedChildren() {
    while (!loaded_.empty() && machine_.CurrentPsp() == loaded_.back()) {
        RestoreExitVectors(loaded_.back());
        files_.Handles().CloseOwnedBy(loaded_.back());
        arena_.FreeOwnedBy(loaded_.back());
        machine_.LeaveProgram();
        loaded_.pop_back();
    }
}

// 31h: ends the program and keeps DX paragraphs of its block.
void DosProcess::KeepResident(Registers& r) {
    const std::uint16_t psp = machine_.CurrentPsp();
    if (psp != 0) arena_.Resize(psp, std::max<std::uint16_t>(r.dx, psp::Paragraphs));
    throw ProgramEnded{r.al(), pc::dos_function::EndedResident};
}

}  // namespace zu::machine
