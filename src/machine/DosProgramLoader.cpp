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

// 31h: ends the program and keeps DX paragraphs of its block.
void DosProcess::KeepResident(Registers& r) {
    const std::uint16_t psp = machine_.CurrentPsp();
    if (psp != 0) arena_.Resize(psp, std::max<std::uint16_t>(r.dx, psp::Paragraphs));
    throw ProgramEnded{r.al(), pc::dos_function::EndedResident};
}

}  // namespace zu::machine
