// Functions 3Ch to 40h, 42h, 45h, 46h, 57h and 68h: files through handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>

#include "machine/DosConsole.hpp"
#include "machine/DosFileSystem.hpp"
#include "machine/DosHostErrors.hpp"
#include "machine/DosLayout.hpp"
#include "machine/DosProcess.hpp"
#include "machine/HostNames.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

namespace {
constexpr std::uint8_t AccessMask = 0x07;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t ConsoleLineMaximum = 128;  // as DOS reads a console line, CR included
constexpr std::size_t ChunkBytes = 4096;
constexpr std::int64_t LargestPosition = 0xFFFFFFFF;
constexpr DosStamp BuiltInStamp{BuiltInFileTime, BuiltInFileDate};

namespace seek_origin {
constexpr std::uint8_t Start = 0;
constexpr std::uint8_t Current = 1;
constexpr std::uint8_t End = 2;
}  // namespace seek_origin

namespace device_request {
constexpr std::uint8_t GetInformation = 0x00;
constexpr std::uint8_t SetInformation = 0x01;
}  // namespace device_request

// Function 44h's device information words.
namespace device_information {
constexpr std::uint16_t IsDevice = 0x0080;
constexpr std::uint16_t ConsoleInput = 0x0001;
constexpr std::uint16_t ConsoleOutput = 0x0002;
constexpr std::uint16_t NullDevice = 0x0004;
constexpr std::uint16_t SpecialDevice = 0x0010;
constexpr std::uint16_t Console = IsDevice | ConsoleInput | ConsoleOutput | SpecialDevice;
constexpr std::uint16_t Null = IsDevice | NullDevice;
}  // namespace device_information

namespace time_request {
constexpr std::uint8_t Get = 0;
constexpr std::uint8_t Set = 1;
}  // namespace time_request

std::int64_t SizeOf(const OpenFile& file) {
    if (file.kind == FileKind::BuiltIn) return static_cast<std::int64_t>(file.content.size());
    struct stat st {};
    if (file.kind != FileKind::Host || ::fstat(file.fd.Get(), &st) != 0) return 0;
    return st.st_size;
}

void Answer(Registers& r, std::uint16_t value) {
    r.ax = value;
    Succeed(r);
}
}  // namespace

OpenFile DosFileSystem::OpenDevice(const Target& t) const {
    OpenFile f;
    f.kind = t.device;
    if (t.device == FileKind::Unattached) {
        std::string_view name = t.path.parts.back();
        f.hostPath = UpperCp437(name.substr(0, name.find('.')));
    }
    return f;
}

// No printer and no serial line is attached: a write fails as DOS fails it
// when the critical error is answered with Fail, and nothing is kept.
void DosFileSystem::ReportWriteFault(const OpenFile& device) {
    std::string text = "\r\nWrite fault error writing device " + device.hostPath + "\r\n";
    for (char c : text) console_.Write(static_cast<std::uint8_t>(c));
}

// A program's own INT 24h handler decides; without one the call fails.
void DosFileSystem::WriteUnattached(Registers& r, OpenFile& device) {
    namespace ce = pc::critical_error;
    if (!machine_.CriticalErrorHooked()) {
        // Told once for each opening: a command writing line by line would repeat it on every line.
        if (!std::exchange(device.faulted, true)) ReportWriteFault(device);
        return Fail(r, dos_error::FailedCriticalError);
    }
    for (;;) {
        Registers ask = r;
        ask.ax = static_cast<std::uint16_t>(ce::CharacterDeviceWrite << 8);  // AL: no drive
        ask.di = ce::WriteFault;
        machine_.Interrupt(pc::CriticalErrorInterrupt, ask);
        switch (ask.al()) {
        case ce::Retry: continue;
        case ce::Ignore: return Answer(r, r.cx);
        case ce::Abort: throw ProgramEnded{0, pc::dos_function::EndedByCriticalError};
        default: return Fail(r, dos_error::FailedCriticalError);
        }
    }
}

void DosFileSystem::Open(Registers& r, OpenFile file) {
    std::optional<std::uint16_t> handle = handles_.Open(std::move(file), Owner());
    if (!handle) return Fail(r, dos_error::TooManyOpenFiles);
    Answer(r, *handle);
}

void DosFileSystem::CreateFile(Registers& r) {
    namespace da = dos_attribute;
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    if (t.device != FileKind::Unused) return Open(r, OpenDevice(t));
    if (!t.path.HasName()) return Fail(r, dos_error::PathNotFound);
    std::uint8_t attributes = r.cl();
    bool refused = drives_.IsBuiltIn(t.path.drive) || (attributes & (da::VolumeLabel | da::Directory)) != 0 ||
                   (t.at.exists && (t.at.isDirectory || (AttributesOf(t.at) & da::ReadOnly)));
    if (refused) return Fail(r, dos_error::AccessDenied);
    OpenFile file;
    file.kind = FileKind::Host;
    file.fd = HostFd(::open(t.at.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.fd.Get() < 0) return Fail(r, DosErrorOf(errno, dos_error::PathNotFound));
    if (!t.at.exists) drives_.Names().Changed(t.at.host.parent_path());
    file.hostPath = t.at.host.string();
    file.drive = t.path.drive;
    keptAttributes_.erase(file.hostPath);
    if (attributes & (da::Hidden | da::System))
        keptAttributes_[file.hostPath] =
            static_cast<std::uint8_t>((attributes & (da::Hidden | da::System)) | da::Archive);
    // Read-only takes effect for later opens; this handle may still write.
    if (attributes & da::ReadOnly) ::fchmod(file.fd.Get(), 0444);
    Open(r, std::move(file));
}

void DosFileSystem::OpenFileService(Registers& r) {
    std::uint8_t access = r.al() & AccessMask;
    if (access > open_access::ReadWrite) return Fail(r, dos_error::InvalidAccessCode);
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    OpenFile file = OpenDevice(t);
    file.access = access;
    if (t.device != FileKind::Unused) return Open(r, std::move(file));
    if (!t.path.HasName()) return Fail(r, dos_error::PathNotFound);
    if (!t.at.exists) return Fail(r, dos_error::FileNotFound);
    bool writes = access != open_access::Read;
    if (t.at.isDirectory || (writes && (AttributesOf(t.at) & dos_attribute::ReadOnly)))
        return Fail(r, dos_error::AccessDenied);
    if (t.at.builtIn) {
        file.kind = FileKind::BuiltIn;
        file.content = DosDrives::ImageOf(t.path.parts.back());
        file.drive = BuiltInDrive;
        return Open(r, std::move(file));
    }
    static constexpr int HostAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    file.kind = FileKind::Host;
    file.fd = HostFd(::open(t.at.host.c_str(), HostAccess[access] | O_CLOEXEC));
    if (file.fd.Get() < 0) return Fail(r, DosErrorOf(errno, dos_error::FileNotFound));
    file.hostPath = t.at.host.string();
    file.drive = t.path.drive;
    Open(r, std::move(file));
}

void DosFileSystem::CloseFile(Registers& r) {
    if (!handles_.Close(r.bx)) return Fail(r, dos_error::InvalidHandle);
    Succeed(r);
}

void DosFileSystem::ReadFile(Registers& r) {
    OpenFile* file = handles_.Find(r.bx);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    if (!file->CanRead()) return Fail(r, dos_error::AccessDenied);
    FarPtr buffer{r.ds, r.dx};
    switch (file->kind) {
    case FileKind::Console: return Answer(r, ReadConsole(buffer, r.cx));
    case FileKind::BuiltIn: {
        if (file->position < 0) return Fail(r, dos_error::AccessDenied);
        std::int64_t left = static_cast<std::int64_t>(file->content.size()) - file->position;
        auto n = static_cast<std::uint16_t>(left <= 0 ? 0 : (left < r.cx ? left : r.cx));
        for (std::uint16_t i = 0; i < n; ++i)
            memory_.Write8(buffer.Plus(i),
                           static_cast<std::uint8_t>(file->content[static_cast<std::size_t>(file->position + i)]));
        file->position += n;
        return Answer(r, n);
    }
    case FileKind::Host: {
        bool failed = false;
        std::uint16_t n = ReadHost(*file, buffer, r.cx, failed);
        if (failed) return Fail(r, dos_error::AccessDenied);
        return Answer(r, n);
    }
    default: return Answer(r, 0);
    }
}

std::uint16_t DosFileSystem::ReadHost(OpenFile& file, FarPtr buffer, std::uint16_t count, bool& failed) {
    if (file.position < 0) {
        failed = true;
        return 0;
    }
    std::array<std::uint8_t, ChunkBytes> chunk;
    std::uint16_t total = 0;
    while (total < count) {
        std::size_t want = std::min<std::size_t>(count - total, chunk.size());
        ssize_t got = ::pread(file.fd.Get(), chunk.data(), want, file.position);
        if (got < 0) {
            if (errno == EINTR) continue;
            failed = total == 0;
            break;
        }
        for (ssize_t i = 0; i < got; ++i)
            memory_.Write8(buffer.Plus(static_cast<std::uint16_t>(total + i)), chunk[static_cast<std::size_t>(i)]);
        total = static_cast<std::uint16_t>(total + got);
        file.position += got;
        if (static_cast<std::size_t>(got) < want) break;
    }
    return total;
}

void DosFileSystem::WriteFile(Registers& r) {
    OpenFile* file = handles_.Find(r.bx);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    if (!file->CanWrite()) return Fail(r, dos_error::AccessDenied);
    FarPtr buffer{r.ds, r.dx};
    switch (file->kind) {
    case FileKind::Console:
        console_.CheckBreak();
        for (std::uint16_t i = 0; i < r.cx; ++i) console_.Write(memory_.Read8(buffer.Plus(i)));
        return Answer(r, r.cx);
    case FileKind::Null: return Answer(r, r.cx);
    case FileKind::Unattached:
        if (r.cx == 0) return Answer(r, 0);
        return WriteUnattached(r, *file);
    case FileKind::Host: {
        bool failed = false;
        std::uint16_t n = WriteHost(*file, buffer, r.cx, failed);
        if (failed) return Fail(r, dos_error::AccessDenied);
        auto kept = keptAttributes_.find(file->hostPath);
        if (kept != keptAttributes_.end()) kept->second |= dos_attribute::Archive;
        return Answer(r, n);
    }
    default: return Fail(r, dos_error::AccessDenied);
    }
}

std::uint16_t DosFileSystem::WriteHost(OpenFile& file, FarPtr buffer, std::uint16_t count, bool& failed) {
    if (file.position < 0 || file.position + count > LargestPosition) {
        failed = true;
        return 0;
    }
    if (count == 0) {
        // Writing nothing sets the file's end at the position.
        failed = ::ftruncate(file.fd.Get(), file.position) != 0;
        return 0;
    }
    std::array<std::uint8_t, ChunkBytes> chunk;
    std::uint16_t total = 0;
    while (total < count) {
        std::size_t n = std::min<std::size_t>(count - total, chunk.size());
        for (std::size_t i = 0; i < n; ++i)
            chunk[i] = memory_.Read8(buffer.Plus(static_cast<std::uint16_t>(total + i)));
        ssize_t put = ::pwrite(file.fd.Get(), chunk.data(), n, file.position);
        if (put < 0) {
            if (errno == EINTR) continue;
            // A full disk shows as a short count, as DOS reports it.
            failed = total == 0 && errno != ENOSPC;
            break;
        }
        total = static_cast<std::uint16_t>(total + put);
        file.position += put;
        if (static_cast<std::size_t>(put) < n) break;
    }
    return total;
}

void DosFileSystem::Seek(Registers& r) {
    OpenFile* file = handles_.Find(r.bx);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    std::uint32_t raw = (std::uint32_t{r.cx} << 16) | r.dx;
    std::int64_t offset = static_cast<std::int32_t>(raw);
    std::int64_t position = 0;
    switch (r.al()) {
    case seek_origin::Start: position = raw; break;
    case seek_origin::Current: position = file->position + offset; break;
    case seek_origin::End: position = SizeOf(*file) + offset; break;
    default: return Fail(r, dos_error::InvalidFunction);
    }
    if (file->kind != FileKind::Host && file->kind != FileKind::BuiltIn) position = 0;
    if (position > LargestPosition) position = LargestPosition;
    file->position = position;
    auto reported = static_cast<std::uint32_t>(position);
    r.dx = static_cast<std::uint16_t>(reported >> 16);
    Answer(r, static_cast<std::uint16_t>(reported));
}

void DosFileSystem::Duplicate(Registers& r) {
    if (handles_.Find(r.bx) == nullptr) return Fail(r, dos_error::InvalidHandle);
    std::optional<std::uint16_t> copy = handles_.Duplicate(r.bx, Owner());
    if (!copy) return Fail(r, dos_error::TooManyOpenFiles);
    Answer(r, *copy);
}

void DosFileSystem::ForceDuplicate(Registers& r) {
    if (!handles_.ForceDuplicate(r.bx, r.cx, Owner())) return Fail(r, dos_error::InvalidHandle);
    Succeed(r);
}

void DosFileSystem::DeviceControl(Registers& r) {
    namespace di = device_information;
    OpenFile* file = handles_.Find(r.bx);
    if (r.al() != device_request::GetInformation && r.al() != device_request::SetInformation)
        return Fail(r, dos_error::InvalidFunction);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    if (r.al() == device_request::GetInformation) {
        // A file tells its drive (0 = A) in the low bits.
        r.dx = file->kind == FileKind::Console      ? di::Console
               : file->kind == FileKind::Null       ? di::Null
               : file->kind == FileKind::Unattached ? di::IsDevice
                                                    : static_cast<std::uint16_t>(file->drive - 'A');
        return Answer(r, r.dx);
    }
    Succeed(r);
}

void DosFileSystem::FileTime(Registers& r) {
    OpenFile* file = handles_.Find(r.bx);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    if (r.al() == time_request::Get) {
        DosStamp stamp = file->kind == FileKind::BuiltIn ? BuiltInStamp : StampOf(std::time(nullptr));
        struct stat st {};
        if (file->kind == FileKind::Host && ::fstat(file->fd.Get(), &st) == 0) stamp = StampOf(st.st_mtime);
        r.cx = stamp.time;
        r.dx = stamp.date;
        return Succeed(r);
    }
    if (r.al() != time_request::Set) return Fail(r, dos_error::InvalidFunction);
    if (file->kind == FileKind::BuiltIn) return Fail(r, dos_error::AccessDenied);
    if (file->kind == FileKind::Host) {
        std::time_t when = HostTimeOf({r.cx, r.dx});
        struct timespec times[2] = {{when, 0}, {when, 0}};
        if (::futimens(file->fd.Get(), times) != 0) return Fail(r, DosErrorOf(errno, dos_error::AccessDenied));
    }
    Succeed(r);
}

namespace {
// The folder where the file is now, links resolved: a rename or create
// there is on the disk only once the folder is.
bool SyncFolderOf(const std::string& hostPath) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(hostPath, ec).parent_path();
    if (ec) folder = std::filesystem::path(hostPath).parent_path();
    HostFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}
}  // namespace

void DosFileSystem::Commit(Registers& r) {
    OpenFile* file = handles_.Find(r.bx);
    if (file == nullptr) return Fail(r, dos_error::InvalidHandle);
    if (file->kind != FileKind::Host) return Succeed(r);  // a device or Z: holds nothing back
    if (::fsync(file->fd.Get()) != 0 || !SyncFolderOf(file->hostPath))
        return Fail(r, DosErrorOf(errno, dos_error::AccessDenied));
    Succeed(r);
}

// Reads of the console come a line at a time, as DOS's cooked mode gives
// them: the typed line, then CR LF; a read takes at most the rest of one line.
std::uint16_t DosFileSystem::ReadConsole(FarPtr buffer, std::uint16_t count) {
    if (count == 0) return 0;
    if (consoleLinePosition_ >= consoleLineLength_) FillConsoleLine();
    std::uint16_t n = 0;
    while (n < count && consoleLinePosition_ < consoleLineLength_)
        memory_.Write8(buffer.Plus(n++), consoleLine_[consoleLinePosition_++]);
    return n;
}

void DosFileSystem::FillConsoleLine() {
    FarPtr request{DosDataSegment, ConsoleLineOffset};
    memory_.Write8(request, ConsoleLineMaximum);
    console_.BufferedInput(request);
    std::uint8_t typed = memory_.Read8(request.Plus(1));
    for (std::uint8_t i = 0; i < typed; ++i)
        consoleLine_[i] = memory_.Read8(request.Plus(static_cast<std::uint16_t>(2 + i)));
    consoleLine_[typed] = CarriageReturn;
    consoleLine_[typed + 1u] = LineFeed;
    consoleLineLength_ = static_cast<std::uint16_t>(typed + 2);
    consoleLinePosition_ = 0;
    console_.Write(LineFeed);
}

}  // namespace zu::machine
