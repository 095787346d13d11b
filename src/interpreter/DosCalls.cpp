#include "interpreter/DosCalls.hpp"

#include <algorithm>

#include "interpreter/DataArea.hpp"
#include "pc/Interrupts.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::interpreter {

namespace {
namespace video = pc::video_service;
namespace service = pc::dos_function;
namespace exec_block = pc::exec_block;

constexpr std::uint8_t SeekStart = 0;
constexpr std::uint8_t SeekEnd = 2;
constexpr std::uint8_t StampGet = 0;
constexpr std::uint8_t StampSet = 1;
constexpr std::uint8_t Return = 13;
constexpr std::uint8_t EndOfText = 0x1A;
constexpr std::size_t LongestTail = 126;  // a count byte, the text and CR fill PSP:80h to FFh
constexpr std::uint8_t SkipSeparators = 0x01;  // function 29h's AL

namespace find_result = pc::find_result;
static_assert(area::Dta + find_result::Bytes <= area::PathA);

DosResult Result(const Registers& r) { return {!r.cf(), r.ax}; }
}  // namespace

DosCalls::DosCalls(const ProgramContext& context)
    : bus_(context.bus),
      psp_(context.psp),
      data_(context.dataSegment),
      stackSegment_(context.stackSegment),
      stackTop_(context.stackTop) {}

Registers DosCalls::Call(std::uint8_t ah) const {
    Registers r;
    r.ds = r.es = data_;
    r.ss = stackSegment_;
    r.sp = stackTop_;
    r.set_ah(ah);
    return r;
}

Registers DosCalls::Dos(Registers r) {
    bus_.Interrupt(pc::DosInterrupt, r);
    return r;
}

std::string DosCalls::ReadString(std::uint16_t offset, std::uint16_t maximum) const {
    std::string text;
    for (std::uint16_t i = 0; i < maximum; ++i) {
        std::uint8_t c = bus_.Read8(Data(static_cast<std::uint16_t>(offset + i)));
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

FarPtr DosCalls::PutPath(std::uint16_t offset, std::string_view path) {
    std::size_t n = std::min<std::size_t>(path.size(), area::PathBytes - 1);
    bus_.WriteBytes(Data(offset), path.substr(0, n));
    bus_.Write8(Data(static_cast<std::uint16_t>(offset + n)), 0);
    return Data(offset);
}

DosResult DosCalls::PathCall(std::uint8_t ah, std::string_view path) {
    Registers r = Call(ah);
    r.dx = PutPath(area::PathA, path).offset;
    return Result(Dos(r));
}

bool DosCalls::Write(std::uint16_t handle, std::string_view text) {
    while (!text.empty()) {
        std::size_t n = std::min<std::size_t>(text.size(), area::OutputBytes);
        bus_.WriteBytes(Data(area::Output), text.substr(0, n));
        Registers r = Call(service::WriteFile);
        r.bx = handle;
        r.cx = static_cast<std::uint16_t>(n);
        r.dx = area::Output;
        r = Dos(r);
        if (r.cf() || r.ax < n) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string DosCalls::ReadCommandLine() {
    FarPtr buffer = Data(area::CommandBuffer);
    bus_.Write8(buffer, area::CommandMaximum);
    bus_.Write8(buffer.Plus(1), 0);
    Registers r = Call(service::BufferedInput);
    r.dx = area::CommandBuffer;
    Dos(r);
    // Read only now: whoever served the request may have filled the buffer in DOS's place.
    std::uint8_t count = std::min(bus_.Read8(buffer.Plus(1)), area::CommandMaximum);
    std::string line;
    for (std::uint8_t i = 0; i < count; ++i)
        line.push_back(static_cast<char>(bus_.Read8(buffer.Plus(static_cast<std::uint16_t>(2 + i)))));
    return line;
}

std::uint8_t DosCalls::ReadKey() { return Dos(Call(service::InputNoEcho)).al(); }

std::uint8_t DosCalls::ReadKeyUnchecked() { return Dos(Call(service::DirectInputNoEcho)).al(); }

std::uint8_t DosCalls::ScreenColumns() {
    Registers r = Call(video::GetMode);
    bus_.Interrupt(pc::VideoInterrupt, r);
    return r.ah() == 0 ? 80 : r.ah();
}

DosResult DosCalls::Open(std::string_view path, std::uint8_t mode) {
    Registers r = Call(service::OpenFile);
    r.set_al(mode);
    r.dx = PutPath(area::PathA, path).offset;
    return Opened(Result(Dos(r)));
}

DosResult DosCalls::Create(std::string_view path) {
    Registers r = Call(service::CreateFile);
    r.cx = 0;
    r.dx = PutPath(area::PathA, path).offset;
    return Opened(Result(Dos(r)));
}

DosResult DosCalls::Close(std::uint16_t handle) {
    Registers r = Call(service::CloseFile);
    r.bx = handle;
    std::erase(open_, handle);
    return Result(Dos(r));
}

DosResult DosCalls::Opened(DosResult result) {
    if (result.ok) open_.push_back(result.value);
    return result;
}

void DosCalls::CloseLeftOpen() {
    while (!open_.empty()) Close(open_.back());
}

DosResult DosCalls::TransferCall(std::uint8_t ah, std::uint16_t handle, std::uint16_t count) {
    Registers r = Call(ah);
    r.bx = handle;
    r.cx = std::min(count, area::TransferBytes);
    r.dx = area::Transfer;
    return Result(Dos(r));
}

DosResult DosCalls::Read(std::uint16_t handle, std::uint16_t count) {
    return TransferCall(service::ReadFile, handle, count);
}

DosResult DosCalls::WriteTransfer(std::uint16_t handle, std::uint16_t count) {
    return TransferCall(service::WriteFile, handle, count);
}

std::uint16_t DosCalls::TextBytes(std::uint16_t count) const {
    for (std::uint16_t i = 0; i < count; ++i)
        if (bus_.Read8(Data(static_cast<std::uint16_t>(area::Transfer + i))) == EndOfText) return i;
    return count;
}

DosResult DosCalls::Seek(std::uint16_t handle, std::uint8_t from, std::uint32_t position) {
    Registers r = Call(service::Seek);
    r.set_al(from);
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(position >> 16);
    r.dx = static_cast<std::uint16_t>(position & 0xFFFF);
    return Result(Dos(r));
}

DosResult DosCalls::SeekFromStart(std::uint16_t handle, std::uint32_t position) {
    return Seek(handle, SeekStart, position);
}

DosResult DosCalls::SeekToEnd(std::uint16_t handle) { return Seek(handle, SeekEnd, 0); }

DosResult DosCalls::Duplicate(std::uint16_t handle) {
    Registers r = Call(service::Duplicate);
    r.bx = handle;
    return Opened(Result(Dos(r)));
}

DosResult DosCalls::ForceDuplicate(std::uint16_t handle, std::uint16_t target) {
    Registers r = Call(service::ForceDuplicate);
    r.bx = handle;
    r.cx = target;
    return Result(Dos(r));
}

std::optional<FileStamp> DosCalls::GetStamp(std::uint16_t handle) {
    Registers r = Call(service::FileTime);
    r.set_al(StampGet);
    r.bx = handle;
    r = Dos(r);
    if (r.cf()) return std::nullopt;
    return FileStamp{r.cx, r.dx};
}

void DosCalls::SetStamp(std::uint16_t handle, FileStamp stamp) {
    Registers r = Call(service::FileTime);
    r.set_al(StampSet);
    r.bx = handle;
    r.cx = stamp.time;
    r.dx = stamp.date;
    Dos(r);
}

DosResult DosCalls::Delete(std::string_view path) { return PathCall(service::DeleteFile, path); }

DosResult DosCalls::Rename(std::string_view from, std::string_view to) {
    Registers r = Call(service::Rename);
    r.dx = PutPath(area::PathA, from).offset;
    r.di = PutPath(area::PathB, to).offset;
    return Result(Dos(r));
}

DosResult DosCalls::Attributes(std::string_view path) {
    Registers r = Call(service::Attributes);
    r.set_al(0);
    r.dx = PutPath(area::PathA, path).offset;
    r = Dos(r);
    return {!r.cf(), r.cf() ? r.ax : r.cx};
}

DosResult DosCalls::MakeDirectory(std::string_view path) { return PathCall(service::MakeDirectory, path); }
DosResult DosCalls::RemoveDirectory(std::string_view path) { return PathCall(service::RemoveDirectory, path); }
DosResult DosCalls::ChangeDirectory(std::string_view path) { return PathCall(service::ChangeDirectory, path); }

bool DosCalls::IsDirectory(std::string_view path) {
    DosResult a = Attributes(path);
    return a.ok && (a.value & attribute::Directory) != 0;
}

bool DosCalls::IsFile(std::string_view path) {
    DosResult a = Attributes(path);
    return a.ok && (a.value & attribute::Directory) == 0;
}

void DosCalls::ReadFound(FoundFile& found) const {
    FarPtr dta = Data(area::Dta);
    found.attributes = bus_.Read8(dta.Plus(find_result::Attributes));
    found.time = bus_.Read16(dta.Plus(find_result::Time));
    found.date = bus_.Read16(dta.Plus(find_result::Date));
    found.size =
        bus_.Read16(dta.Plus(find_result::Size)) | (std::uint32_t{bus_.Read16(dta.Plus(find_result::Size + 2))} << 16);
    found.name = ReadString(area::Dta + find_result::Name, find_result::NameBytes);
}

bool DosCalls::FindFirst(std::string_view pattern, std::uint8_t attributes, FoundFile& found) {
    Registers dta = Call(service::SetDta);
    dta.dx = area::Dta;
    Dos(dta);
    Registers r = Call(service::FindFirst);
    r.cx = attributes;
    r.dx = PutPath(area::PathA, pattern).offset;
    if (Dos(r).cf()) return false;
    ReadFound(found);
    return true;
}

bool DosCalls::FindNext(FoundFile& found) {
    if (Dos(Call(service::FindNext)).cf()) return false;
    ReadFound(found);
    return true;
}

std::vector<FoundFile> DosCalls::FindAll(std::string_view pattern, std::uint8_t attributes) {
    std::vector<FoundFile> files;
    FoundFile found;
    for (bool more = FindFirst(pattern, attributes, found); more; more = FindNext(found)) files.push_back(found);
    return files;
}

std::vector<FoundFile> DosCalls::FindFiles(std::string_view pattern) {
    std::vector<FoundFile> files = FindAll(pattern, 0);
    std::erase_if(files, [](const FoundFile& f) { return f.IsDirectory(); });
    return files;
}

std::uint8_t DosCalls::CurrentDrive() { return Dos(Call(service::CurrentDisk)).al(); }

void DosCalls::SelectDrive(std::uint8_t drive) {
    Registers r = Call(service::SelectDisk);
    r.set_dl(drive);
    Dos(r);
}

std::optional<std::string> DosCalls::CurrentDirectory(std::uint8_t drive) {
    bus_.Write8(Data(area::DirectoryBuffer), 0);
    Registers r = Call(service::CurrentDirectory);
    r.set_dl(drive);
    r.si = area::DirectoryBuffer;
    if (Dos(r).cf()) return std::nullopt;
    return ReadString(area::DirectoryBuffer, area::DirectoryBytes);
}

std::optional<std::uint32_t> DosCalls::FreeBytes(std::uint8_t drive) {
    Registers r = Call(service::DiskFree);
    r.set_dl(drive);
    r = Dos(r);
    if (r.ax == 0xFFFF) return std::nullopt;
    std::uint64_t bytes = std::uint64_t{r.ax} * r.bx * r.cx;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
}

DosResult DosCalls::Execute(std::string_view path, std::string_view tail, std::uint16_t environment) {
    std::size_t n = std::min(tail.size(), LongestTail);
    FarPtr tailAt = Data(area::ExecTail);
    bus_.Write8(tailAt, static_cast<std::uint8_t>(n));
    bus_.WriteBytes(tailAt.Plus(1), tail.substr(0, n));
    bus_.Write8(tailAt.Plus(static_cast<std::uint16_t>(1 + n)), Return);
    // The FCBs: the first two words of the tail parsed into them, as
    // COMMAND.COM does (function 29h; leading blanks and separators skipped).
    std::uint16_t word = static_cast<std::uint16_t>(area::ExecTail + 1);
    for (std::uint16_t fcb : {area::FirstFcb, area::SecondFcb}) {
        for (std::uint16_t i = 0; i < area::FcbBytes; ++i) bus_.Write8(Data(static_cast<std::uint16_t>(fcb + i)), 0);
        Registers parse = Call(service::ParseFileName);
        parse.set_al(SkipSeparators);
        parse.si = word;
        parse.di = fcb;
        word = Dos(parse).si;
    }
    FarPtr block = Data(area::ExecBlock);
    bus_.Write16(block.Plus(exec_block::Environment), environment);
    bus_.Write16(block.Plus(exec_block::Tail), area::ExecTail);
    bus_.Write16(block.Plus(exec_block::Tail + 2), data_);
    bus_.Write16(block.Plus(exec_block::Fcb1), area::FirstFcb);
    bus_.Write16(block.Plus(exec_block::Fcb1 + 2), data_);
    bus_.Write16(block.Plus(exec_block::Fcb2), area::SecondFcb);
    bus_.Write16(block.Plus(exec_block::Fcb2 + 2), data_);
    Registers r = Call(service::Execute);
    r.set_al(0);
    r.dx = PutPath(area::PathA, path).offset;
    r.bx = area::ExecBlock;
    return Result(Dos(r));
}

DosCalls::ChildEnd DosCalls::ChildEnding() {
    Registers r = Dos(Call(service::ReturnCode));
    return {r.al(), r.ah() == service::EndedByBreak};
}

Date DosCalls::Today() {
    Registers r = Dos(Call(service::GetDate));
    return {r.cx, r.dh(), r.dl(), r.al()};
}

Time DosCalls::Now() {
    Registers r = Dos(Call(service::GetTime));
    return {r.ch(), r.cl(), r.dh(), r.dl()};
}

std::uint16_t DosCalls::Version() {
    Registers r = Call(service::GetVersion);
    r.set_al(0);
    return Dos(r).ax;
}

}  // namespace zu::interpreter
