#include "platform/Platform.hpp"

#include "pc/ProgramSegment.hpp"

namespace zu::platform {

namespace bios_keyboard = pc::keyboard_service;
namespace dos = pc::dos_function;

namespace {
DosResult Result(const Registers& r) { return {!r.cf(), r.ax}; }

DosResult HandleCall(const Platform& p, std::uint8_t function, std::uint16_t handle) {
    Registers r = p.Call(function);
    r.bx = handle;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

// Puts an ASCIIZ copy of path at the given offset of the data area.
FarPtr StorePath(const Platform& p, std::uint16_t offset, std::string_view path) {
    std::size_t n = path.size() < 127 ? path.size() : 127;
    FarPtr at = p.Data(offset);
    p.Bus().WriteBytes(at, path.substr(0, n));
    p.Bus().Write8(at.Plus(static_cast<std::uint16_t>(n)), 0);
    return at;
}
}  // namespace

void SetCursorShape(const Platform& p, std::uint16_t startAndEnd) {
    Registers r = p.Call(bios_video::SetCursorShape);
    r.cx = startAndEnd;
    p.Interrupt(pc::VideoInterrupt, r);
}

BiosKey ReadKeystroke(const Platform& p) {
    Registers r = p.Call(bios_keyboard::ReadKey);
    p.Interrupt(pc::KeyboardInterrupt, r);
    return {r.al(), r.ah()};
}

std::optional<BiosKey> PeekKeystroke(const Platform& p) {
    Registers r = p.Call(bios_keyboard::KeyWaiting);
    p.Interrupt(pc::KeyboardInterrupt, r);
    if (r.zf()) return std::nullopt;
    return BiosKey{r.al(), r.ah()};
}

void DirectConsoleOutput(const Platform& p, std::uint8_t character) {
    Registers r = p.Call(dos::DirectConsoleIo);
    r.set_dl(character);
    p.Interrupt(pc::DosInterrupt, r);
}

std::uint8_t ReadKeyNoEcho(const Platform& p) {
    Registers r = p.Call(dos::DirectInputNoEcho);
    p.Interrupt(pc::DosInterrupt, r);
    return r.al();
}

std::uint8_t GetCurrentDrive(const Platform& p) {
    Registers r = p.Call(dos::CurrentDisk);
    p.Interrupt(pc::DosInterrupt, r);
    return r.al();
}

bool GetCurrentDirectory(const Platform& p, std::uint8_t drive, BoundedString<64>& directory) {
    Registers r = p.Call(dos::CurrentDirectory);
    r.set_dl(drive);
    r.si = Platform::DirectoryBuffer;
    p.Interrupt(pc::DosInterrupt, r);
    directory.Clear();
    if (r.cf()) return false;
    for (std::uint16_t i = 0; i < 64; ++i) {
        std::uint8_t c = p.Bus().Read8(p.Data(static_cast<std::uint16_t>(Platform::DirectoryBuffer + i)));
        if (c == 0) break;
        directory.Append(c);
    }
    return true;
}

FarPtr GetInterruptVector(const Platform& p, std::uint8_t number) {
    Registers r = p.Call(dos::GetVector);
    r.set_al(number);
    p.Interrupt(pc::DosInterrupt, r);
    return {r.es, r.bx};
}

void SetInterruptVector(const Platform& p, std::uint8_t number, FarPtr routine) {
    Registers r = p.Call(dos::SetVector);
    r.set_al(number);
    r.ds = routine.segment;
    r.dx = routine.offset;
    p.Interrupt(pc::DosInterrupt, r);
}

DosResult AllocateMemory(const Platform& p, std::uint16_t paragraphs) {
    Registers r = p.Call(dos::Allocate);
    r.bx = paragraphs;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult FreeMemory(const Platform& p, std::uint16_t segment) {
    Registers r = p.Call(dos::Free);
    r.es = segment;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult Execute(const Platform& p, std::string_view path, std::uint16_t environment) {
    FarPtr name = StorePath(p, Platform::PathBuffer, path);
    FarPtr tail = p.Data(Platform::CommandTailBuffer);
    p.Bus().Write8(tail, 0);
    p.Bus().Write8(tail.Plus(1), 13);
    FarPtr block = p.Data(Platform::ParameterBlock);
    p.Bus().Write16(block.Plus(pc::exec_block::Environment), environment);
    p.Bus().Write16(block.Plus(pc::exec_block::Tail), tail.offset);
    p.Bus().Write16(block.Plus(pc::exec_block::Tail + 2), tail.segment);
    // No FCBs.
    for (std::uint16_t i = pc::exec_block::Fcb1; i < pc::exec_block::Bytes; ++i) p.Bus().Write8(block.Plus(i), 0xFF);
    Registers r = p.Call(dos::Execute);
    r.set_al(0);
    r.dx = name.offset;
    r.bx = block.offset;
    p.Interrupt(pc::DosInterrupt, r);
    return {!r.cf(), r.cf() ? r.ax : std::uint16_t{0}};
}

DosResult OpenFile(const Platform& p, std::string_view path) {
    Registers r = p.Call(dos::OpenFile);
    r.set_al(0);  // read access
    r.dx = StorePath(p, Platform::PathBuffer, path).offset;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult CreateFile(const Platform& p, std::string_view path) {
    Registers r = p.Call(dos::CreateFile);
    r.cx = 0;
    r.dx = StorePath(p, Platform::PathBuffer, path).offset;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult CloseFile(const Platform& p, std::uint16_t handle) { return HandleCall(p, dos::CloseFile, handle); }

DosResult CommitFile(const Platform& p, std::uint16_t handle) { return HandleCall(p, dos::CommitFile, handle); }

DosResult ReadFile(const Platform& p, std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) {
    std::uint16_t total = 0;
    while (total < count) {
        std::uint16_t chunk = static_cast<std::uint16_t>(
            count - total < Platform::TransferBytes ? count - total : Platform::TransferBytes);
        Registers r = p.Call(dos::ReadFile);
        r.bx = handle;
        r.cx = chunk;
        r.dx = Platform::TransferBuffer;
        p.Interrupt(pc::DosInterrupt, r);
        if (r.cf()) return Result(r);
        for (std::uint16_t i = 0; i < r.ax; ++i)
            dest[total + i] = p.Bus().Read8(p.Data(static_cast<std::uint16_t>(Platform::TransferBuffer + i)));
        total = static_cast<std::uint16_t>(total + r.ax);
        if (r.ax < chunk) break;
    }
    return {true, total};
}

DosResult WriteFile(const Platform& p, std::uint16_t handle, std::string_view bytes) {
    std::size_t total = 0;
    while (total < bytes.size()) {
        std::size_t chunk =
            bytes.size() - total < Platform::TransferBytes ? bytes.size() - total : Platform::TransferBytes;
        p.Bus().WriteBytes(p.Data(Platform::TransferBuffer), bytes.substr(total, chunk));
        Registers r = p.Call(dos::WriteFile);
        r.bx = handle;
        r.cx = static_cast<std::uint16_t>(chunk);
        r.dx = Platform::TransferBuffer;
        p.Interrupt(pc::DosInterrupt, r);
        if (r.cf()) return Result(r);
        total += r.ax;
        if (r.ax < chunk) break;
    }
    return {true, static_cast<std::uint16_t>(total)};
}

DosResult DeleteFile(const Platform& p, std::string_view path) {
    Registers r = p.Call(dos::DeleteFile);
    r.dx = StorePath(p, Platform::PathBuffer, path).offset;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult RenameFile(const Platform& p, std::string_view from, std::string_view to) {
    Registers r = p.Call(dos::Rename);
    r.dx = StorePath(p, Platform::PathBuffer, from).offset;
    r.di = StorePath(p, Platform::TransferBuffer, to).offset;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

bool TrueName(const Platform& p, std::string_view path, BoundedString<127>& full) {
    Registers r = p.Call(dos::TrueName);
    r.si = StorePath(p, Platform::PathBuffer, path).offset;
    r.di = Platform::TransferBuffer;
    p.Interrupt(pc::DosInterrupt, r);
    full.Clear();
    if (r.cf()) return false;
    for (std::uint16_t i = 0; i < 127; ++i) {
        std::uint8_t c = p.Bus().Read8(p.Data(static_cast<std::uint16_t>(Platform::TransferBuffer + i)));
        if (c == 0) break;
        full.Append(c);
    }
    return true;
}

FarPtr GetTransferArea(const Platform& p) {
    Registers r = p.Call(dos::GetDta);
    p.Interrupt(pc::DosInterrupt, r);
    return {r.es, r.bx};
}

void SetTransferArea(const Platform& p, FarPtr area) {
    Registers r = p.Call(dos::SetDta);
    r.ds = area.segment;
    r.dx = area.offset;
    p.Interrupt(pc::DosInterrupt, r);
}

DosResult FindFirstFile(const Platform& p, std::string_view pattern, std::uint8_t attributes) {
    Registers r = p.Call(dos::FindFirst);
    r.cx = attributes;
    r.dx = StorePath(p, Platform::PathBuffer, pattern).offset;
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

DosResult FindNextFile(const Platform& p) {
    Registers r = p.Call(dos::FindNext);
    p.Interrupt(pc::DosInterrupt, r);
    return Result(r);
}

BoundedString<12> FoundFileName(const Platform& p, FarPtr area) {
    BoundedString<12> name;
    for (std::uint16_t i = 0; i < pc::find_result::NameBytes; ++i) {
        std::uint8_t c = p.Bus().Read8(area.Plus(static_cast<std::uint16_t>(pc::find_result::Name + i)));
        if (c == 0) break;
        name.Append(c);
    }
    return name;
}

std::uint16_t CurrentProcess(const Platform& p) {
    Registers r = p.Call(dos::GetPspDocumented);
    p.Interrupt(pc::DosInterrupt, r);
    return r.bx;
}

std::uint16_t EnvironmentSegment(const Platform& p) { return EnvironmentSegmentOf(p, p.Psp()); }

std::uint16_t EnvironmentSegmentOf(const Platform& p, std::uint16_t psp) {
    return p.Bus().Read16({psp, pc::psp::Environment});
}

std::uint16_t EnvironmentSize(const Platform& p, std::uint16_t env) {
    std::uint16_t i = 0;
    // Strings NAME=VALUE, each ended by 0; an empty one ends the block.
    while (i < 0x7FFF) {
        if (p.Bus().Read8({env, i}) == 0) return static_cast<std::uint16_t>(i + 1);
        while (i < 0x7FFF && p.Bus().Read8({env, i}) != 0) ++i;
        ++i;
    }
    return i;
}

bool FindEnvironmentValue(const Platform& p, std::uint16_t env, std::string_view name, BoundedString<255>& value) {
    value.Clear();
    std::uint16_t i = 0;
    while (i < 0x7FFF && p.Bus().Read8({env, i}) != 0) {
        std::uint16_t start = i;
        std::size_t matched = 0;
        while (matched < name.size() && p.Bus().Read8({env, static_cast<std::uint16_t>(start + matched)}) ==
                                            static_cast<std::uint8_t>(name[matched]))
            ++matched;
        bool hit = matched == name.size() && p.Bus().Read8({env, static_cast<std::uint16_t>(start + matched)}) == '=';
        while (i < 0x7FFF && p.Bus().Read8({env, i}) != 0) ++i;
        if (hit) {
            for (std::uint16_t k = static_cast<std::uint16_t>(start + matched + 1); k < i; ++k)
                value.Append(p.Bus().Read8({env, k}));
            return true;
        }
        ++i;
    }
    return false;
}

BoundedString<127> FirstParameter(const Platform& p) {
    std::uint8_t length = p.Bus().Read8({p.Psp(), pc::psp::TailCount});
    BoundedString<127> out;
    std::uint16_t i = 0;
    auto at = [&](std::uint16_t k) {
        return p.Bus().Read8({p.Psp(), static_cast<std::uint16_t>(pc::psp::TailText + k)});
    };
    auto separator = [](std::uint8_t c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; };
    while (i < length && i < 127 && separator(at(i))) ++i;
    while (i < length && i < 127 && at(i) != 13 && !separator(at(i))) out.Append(at(i++));
    return out;
}

}  // namespace zu::platform
