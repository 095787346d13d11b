#pragma once
// The DOS and BIOS calls zu makes, one small typed function each, all over
// GuestBus::Interrupt(). Porting zu to a real DOS means rewriting this folder.
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/DosFiles.hpp"
#include "pc/GuestBus.hpp"
#include "pc/Interrupts.hpp"
#include "text/BoundedString.hpp"

namespace zu::platform {

using pc::DosResult;
using pc::StandardOutput;

// The program's own view of the PC: the bus, its segments, the stack it runs
// on now, and a few buffers in its data area that DOS calls point at.
class Platform {
public:
    // Layout of the program's data area in PC memory.
    static constexpr std::uint16_t PathBuffer = 0x0000;         // 128 bytes, ASCIIZ paths
    static constexpr std::uint16_t ParameterBlock = 0x0080;     // 16 bytes, load-and-execute
    static constexpr std::uint16_t CommandTailBuffer = 0x0090;  // 16 bytes, an empty tail
    static constexpr std::uint16_t DirectoryBuffer = 0x00A0;    // 64 bytes, function 47h
    static constexpr std::uint16_t TransferBuffer = 0x0100;     // 512 bytes, file reads and writes
    static constexpr std::uint16_t TransferBytes = 512;
    static constexpr std::uint16_t SearchArea = 0x0300;  // a directory search's transfer area (pc::find_result)
    static constexpr std::uint16_t DataBytes = 0x0330;

    explicit Platform(const ProgramContext& context)
        : bus_(context.bus),
          psp_(context.psp),
          call_{context.dataSegment, context.dataSegment, context.stackSegment, context.stackTop} {}

    GuestBus& Bus() const { return bus_; }
    std::uint16_t Psp() const { return psp_; }
    std::uint16_t DataSegment() const { return call_.ds; }
    FarPtr Data(std::uint16_t offset) const { return {call_.ds, offset}; }

    std::uint16_t StackSegment() const { return call_.ss; }
    std::uint16_t StackPointer() const { return call_.sp; }
    void SetStack(std::uint16_t segment, std::uint16_t pointer) {
        call_.ss = segment;
        call_.sp = pointer;
    }

    // Registers for a call: the program's data segment and its current stack.
    // The four words stand in the order Registers has them, so they are
    // copied in one move (a screen cell read makes three calls).
    Registers Call(std::uint8_t ah) const {
        Registers r;
        r.ds = call_.ds;
        r.es = call_.es;
        r.ss = call_.ss;
        r.sp = call_.sp;
        r.set_ah(ah);
        return r;
    }
    void Interrupt(std::uint8_t number, Registers& r) const { bus_.Interrupt(number, r); }

private:
    GuestBus& bus_;
    std::uint16_t psp_;
    struct CallSegments {
        std::uint16_t ds, es, ss, sp;
    };
    CallSegments call_;
};
static_assert(Platform::SearchArea + pc::find_result::Bytes <= Platform::DataBytes);

// --- video BIOS (rows and columns from 0, as the BIOS counts) ---
// The calls that a screen read makes three times a cell (mode, cursor move,
// read) are defined here, so that they inline into the console.
namespace bios_video = pc::video_service;

struct VideoMode {
    std::uint8_t mode;
    std::uint8_t columns;
    std::uint8_t page;
};
inline VideoMode GetVideoMode(const Platform& p) {
    Registers r = p.Call(bios_video::GetMode);
    p.Interrupt(pc::VideoInterrupt, r);
    return {r.al(), r.ah(), r.bh()};
}

struct BiosCursor {
    std::uint8_t row;
    std::uint8_t column;
};
inline BiosCursor GetCursorPosition(const Platform& p, std::uint8_t page) {
    Registers r = p.Call(bios_video::GetCursorPosition);
    r.set_bh(page);
    p.Interrupt(pc::VideoInterrupt, r);
    return {r.dh(), r.dl()};
}

inline void SetCursorPosition(const Platform& p, std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    Registers r = p.Call(bios_video::SetCursorPosition);
    r.set_bh(page);
    r.set_dh(row);
    r.set_dl(column);
    p.Interrupt(pc::VideoInterrupt, r);
}

void SetCursorShape(const Platform& p, std::uint16_t startAndEnd);

inline std::uint8_t ReadCharacterAtCursor(const Platform& p, std::uint8_t page) {
    Registers r = p.Call(bios_video::ReadCharAttr);
    r.set_bh(page);
    p.Interrupt(pc::VideoInterrupt, r);
    return r.al();
}

// --- keyboard BIOS ---
struct BiosKey {
    std::uint8_t character;
    std::uint8_t scanCode;
};
BiosKey ReadKeystroke(const Platform& p);
std::optional<BiosKey> PeekKeystroke(const Platform& p);

// --- DOS console ---
void DirectConsoleOutput(const Platform& p, std::uint8_t character);
std::uint8_t ReadKeyNoEcho(const Platform& p);

// --- DOS drives, vectors, memory, programs ---
std::uint8_t GetCurrentDrive(const Platform& p);  // 0 = A
// The current directory of a drive (1 = A), without drive or leading backslash.
bool GetCurrentDirectory(const Platform& p, std::uint8_t drive, BoundedString<64>& directory);
FarPtr GetInterruptVector(const Platform& p, std::uint8_t number);
void SetInterruptVector(const Platform& p, std::uint8_t number, FarPtr routine);
DosResult AllocateMemory(const Platform& p, std::uint16_t paragraphs);
DosResult FreeMemory(const Platform& p, std::uint16_t segment);
// Load and execute with an empty command tail; the result is 0 or the error.
DosResult Execute(const Platform& p, std::string_view path, std::uint16_t environment);

// --- DOS files ---
DosResult OpenFile(const Platform& p, std::string_view path);  // for reading
DosResult CreateFile(const Platform& p, std::string_view path);
DosResult CloseFile(const Platform& p, std::uint16_t handle);
// Puts what was written through the handle, and the folder entry naming the
// file, on the disk (commit file).
DosResult CommitFile(const Platform& p, std::uint16_t handle);
// Reads up to count bytes into dest; the value is the number read.
DosResult ReadFile(const Platform& p, std::uint16_t handle, std::uint8_t* dest, std::uint16_t count);
// Writes all bytes; the value is the number written (short on a full disk).
DosResult WriteFile(const Platform& p, std::uint16_t handle, std::string_view bytes);
DosResult DeleteFile(const Platform& p, std::string_view path);
DosResult RenameFile(const Platform& p, std::string_view from, std::string_view to);
// The full path of a name, with existing parts spelt as the disk keeps them.
bool TrueName(const Platform& p, std::string_view path, BoundedString<127>& full);

// --- DOS directory searches ---
// Where searches leave what they find (the disk transfer area).
FarPtr GetTransferArea(const Platform& p);
void SetTransferArea(const Platform& p, FarPtr area);
// Files with these attributes besides normal ones; no directories unless asked.
inline constexpr std::uint8_t HiddenAndSystem = 0x06;
DosResult FindFirstFile(const Platform& p, std::string_view pattern, std::uint8_t attributes);
DosResult FindNextFile(const Platform& p);
// The name of the entry the last search found, from the transfer area at area.
BoundedString<12> FoundFileName(const Platform& p, FarPtr area);

// --- the program's environment and command line ---
// The program DOS runs now: inside a request, the one that made it.
std::uint16_t CurrentProcess(const Platform& p);
std::uint16_t EnvironmentSegment(const Platform& p);
// The environment segment in the prefix of the program at psp.
std::uint16_t EnvironmentSegmentOf(const Platform& p, std::uint16_t psp);
// The value of NAME in the environment block at segment env; false when absent.
bool FindEnvironmentValue(const Platform& p, std::uint16_t env, std::string_view name, BoundedString<255>& value);
// Bytes of the environment block at env, the closing empty string included.
std::uint16_t EnvironmentSize(const Platform& p, std::uint16_t env);
// The first parameter of the command tail at PSP:80h.
BoundedString<127> FirstParameter(const Platform& p);

}  // namespace zu::platform
