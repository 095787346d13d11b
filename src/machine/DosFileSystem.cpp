#include "machine/DosFileSystem.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "machine/DosConsole.hpp"
#include "machine/DosHostErrors.hpp"
#include "machine/DosLayout.hpp"
#include "machine/HostNames.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

namespace file_service = pc::dos_function;
namespace fs = std::filesystem;

namespace {
constexpr std::uint8_t LastDrive = 26;  // A: to Z:
constexpr std::uint16_t DirectoryReturnValue = 0x0100;
// Function 36h's figures: 32 KiB clusters of 512-byte sectors, as many as a
// 16-bit count holds.
constexpr std::uint16_t BytesPerSector = 512;
constexpr std::uint16_t SectorsPerCluster = 64;
constexpr std::uint64_t ClusterBytes = std::uint64_t{BytesPerSector} * SectorsPerCluster;
constexpr std::uint64_t MaxClusters = 0xFFFE;
constexpr std::uint16_t NoSuchDrive = 0xFFFF;

std::uint16_t Clusters(std::uint64_t bytes) {
    std::uint64_t n = bytes / ClusterBytes;
    return static_cast<std::uint16_t>(n > MaxClusters ? MaxClusters : n);
}
}  // namespace

DosFileSystem::DosFileSystem(Machine& machine, DosConsole& console, const MachineOptions& options)
    : machine_(machine),
      memory_(machine.Mem()),
      console_(console),
      drives_(options.drives),
      dta_{DosDataSegment, DefaultDtaOffset} {}

void DosFileSystem::Register(DosServiceTable& services) {
    namespace fsv = file_service;
    struct Entry {
        std::uint8_t number;
        void (DosFileSystem::*serve)(Registers&);
    };
    static constexpr Entry entries[] = {
        {fsv::SelectDisk, &DosFileSystem::SelectDisk},
        {fsv::CurrentDisk, &DosFileSystem::CurrentDisk},
        {fsv::SetDta, &DosFileSystem::SetDtaService},
        {fsv::GetDta, &DosFileSystem::GetDtaService},
        {fsv::DiskFree, &DosFileSystem::DiskFree},
        {fsv::MakeDirectory, &DosFileSystem::MakeDirectory},
        {fsv::RemoveDirectory, &DosFileSystem::RemoveDirectory},
        {fsv::ChangeDirectory, &DosFileSystem::ChangeDirectory},
        {fsv::CreateFile, &DosFileSystem::CreateFile},
        {fsv::OpenFile, &DosFileSystem::OpenFileService},
        {fsv::CloseFile, &DosFileSystem::CloseFile},
        {fsv::ReadFile, &DosFileSystem::ReadFile},
        {fsv::WriteFile, &DosFileSystem::WriteFile},
        {fsv::DeleteFile, &DosFileSystem::DeleteFile},
        {fsv::Seek, &DosFileSystem::Seek},
        {fsv::Attributes, &DosFileSystem::Attributes},
        {fsv::DeviceControl, &DosFileSystem::DeviceControl},
        {fsv::Duplicate, &DosFileSystem::Duplicate},
        {fsv::ForceDuplicate, &DosFileSystem::ForceDuplicate},
        {fsv::CurrentDirectory, &DosFileSystem::GetCurrentDirectory},
        {fsv::FindFirst, &DosFileSystem::FindFirst},
        {fsv::FindNext, &DosFileSystem::FindNext},
        {fsv::Rename, &DosFileSystem::Rename},
        {fsv::FileTime, &DosFileSystem::FileTime},
        {fsv::TrueName, &DosFileSystem::TrueName},
        {fsv::CommitFile, &DosFileSystem::Commit},
    };
    for (const Entry& e : entries) services[e.number] = [this, serve = e.serve](Registers& r) { (this->*serve)(r); };
}

std::uint16_t DosFileSystem::Owner() const { return machine_.CurrentPsp(); }

std::string DosFileSystem::ReadPath(FarPtr at) const {
    // One byte more than a path may have, so that an overlong one stays overlong.
    std::string text;
    for (std::uint16_t i = 0; i <= MaxPathText; ++i) {
        std::uint8_t c = memory_.Read8(at.Plus(i));
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

DosFileSystem::Target DosFileSystem::Resolve(FarPtr text, NameUse use) const {
    Target t;
    t.path = drives_.Parse(ReadPath(text), use);
    t.error = t.path.error;
    if (t.error != 0) return t;
    if (t.path.HasName()) {
        DosDevice device = DeviceNamed(t.path.parts.back());
        if (device == DosDevice::Console) t.device = FileKind::Console;
        if (device == DosDevice::Null) t.device = FileKind::Null;
        if (device == DosDevice::Unattached) t.device = FileKind::Unattached;
    }
    t.at = drives_.Locate(t.path);
    t.error = t.at.error;
    return t;
}

std::uint8_t DosFileSystem::AttributesOf(const HostLocation& at) const {
    namespace da = dos_attribute;
    if (at.builtIn) return da::ReadOnly | da::Archive;
    if (at.host.empty()) return at.isDirectory ? da::Directory : 0;  // Z:'s root
    struct stat st {};
    if (::stat(at.host.c_str(), &st) != 0) return 0;
    bool directory = S_ISDIR(st.st_mode);
    auto kept = keptAttributes_.find(at.host.string());
    std::uint8_t a = kept != keptAttributes_.end() ? kept->second : (directory ? 0 : da::Archive);
    if (directory) a = static_cast<std::uint8_t>((a & ~da::Archive) | da::Directory);
    if (!directory && (st.st_mode & S_IWUSR) == 0) a |= da::ReadOnly;
    return a;
}

char DosFileSystem::DriveFromNumber(std::uint8_t number) const {
    return number == 0 ? drives_.CurrentDrive() : static_cast<char>('A' + number - 1);
}

// --- drives and directories ---

void DosFileSystem::SelectDisk(Registers& r) {
    if (r.dl() < LastDrive) drives_.SelectDrive(static_cast<char>('A' + r.dl()));
    r.set_al(LastDrive);
}

void DosFileSystem::CurrentDisk(Registers& r) { r.set_al(static_cast<std::uint8_t>(drives_.CurrentDrive() - 'A')); }

void DosFileSystem::DiskFree(Registers& r) {
    char drive = DriveFromNumber(r.dl());
    if (r.dl() > LastDrive || !drives_.Exists(drive)) {
        r.ax = NoSuchDrive;
        return;
    }
    std::uint64_t total = ClusterBytes, free = 0;
    struct statvfs vfs {};
    if (!drives_.IsBuiltIn(drive) && ::statvfs(drives_.Root(drive).c_str(), &vfs) == 0) {
        total = std::uint64_t{vfs.f_blocks} * vfs.f_frsize;
        free = std::uint64_t{vfs.f_bavail} * vfs.f_frsize;
    }
    r.ax = SectorsPerCluster;
    r.bx = Clusters(free);
    r.cx = BytesPerSector;
    r.dx = Clusters(total);
    if (r.dx == 0) r.dx = 1;
}

bool DosFileSystem::IsOnCurrentPath(const DosPath& path) const {
    std::string current = UpperCp437(drives_.CurrentDirectory(path.drive)) + '\\';
    std::string target = UpperCp437(JoinDirectory(path.parts, path.parts.size()));
    if (target.empty() || current.compare(0, target.size() + 1, target + '\\') == 0) return true;
    if (drives_.IsBuiltIn(path.drive)) return false;
    // The same folder may go by another name (a host spelling and an alias).
    DosPath currentPath = drives_.Parse(std::string{path.drive, ':', '\\'} + drives_.CurrentDirectory(path.drive));
    fs::path currentHost = drives_.Locate(currentPath).host, targetHost = drives_.Locate(path).host;
    if (currentHost.empty() || targetHost.empty()) return false;
    auto [t, c] = std::mismatch(targetHost.begin(), targetHost.end(), currentHost.begin(), currentHost.end());
    return t == targetHost.end();
}

void DosFileSystem::MakeDirectory(Registers& r) {
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    if (!t.path.HasName() || t.device != FileKind::Unused || t.at.exists || drives_.IsBuiltIn(t.path.drive))
        return Fail(r, dos_error::AccessDenied);
    if (JoinDirectory(t.path.parts, t.path.parts.size()).size() > MaxDirectoryText)
        return Fail(r, dos_error::PathNotFound);
    if (::mkdir(t.at.host.c_str(), 0777) != 0) return Fail(r, DosErrorOf(errno, dos_error::PathNotFound));
    drives_.Names().Changed(t.at.host.parent_path());
    Succeed(r);
}

void DosFileSystem::RemoveDirectory(Registers& r) {
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    if (!t.at.exists || !t.at.isDirectory) return Fail(r, dos_error::PathNotFound);
    if (IsOnCurrentPath(t.path)) return Fail(r, dos_error::CurrentDirectory);
    if (drives_.IsBuiltIn(t.path.drive)) return Fail(r, dos_error::AccessDenied);
    if (::rmdir(t.at.host.c_str()) != 0) return Fail(r, DosErrorOf(errno, dos_error::PathNotFound));
    drives_.Names().Changed(t.at.host.parent_path());
    keptAttributes_.erase(t.at.host.string());
    Succeed(r);
}

void DosFileSystem::ChangeDirectory(Registers& r) {
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    std::string directory = JoinDirectory(t.path.parts, t.path.parts.size());
    if (!t.at.exists || !t.at.isDirectory || directory.size() > MaxDirectoryText)
        return Fail(r, dos_error::PathNotFound);
    if (!drives_.IsBuiltIn(t.path.drive)) {
        // Kept with the host's own spelling where DOS can use it, so that it names the same folder later.
        std::vector<std::string> parts = drives_.DosParts(t.path.drive, t.at.host, false);
        directory = JoinDirectory(parts, parts.size());
        if (directory.size() > MaxDirectoryText) return Fail(r, dos_error::PathNotFound);
    }
    drives_.SetCurrentDirectory(t.path.drive, std::move(directory));
    Succeed(r);
}

void DosFileSystem::GetCurrentDirectory(Registers& r) {
    char drive = DriveFromNumber(r.dl());
    if (r.dl() > LastDrive || !drives_.Exists(drive)) return Fail(r, dos_error::InvalidDrive);
    std::string text = UpperCp437(drives_.CurrentDirectory(drive));
    memory_.WriteBytes(FarPtr{r.ds, r.si}.Linear(), text);
    memory_.Write8(FarPtr{r.ds, r.si}.Plus(static_cast<std::uint16_t>(text.size())), 0);
    r.ax = DirectoryReturnValue;
    Succeed(r);
}

std::string DosFileSystem::CurrentDirectoryText() const {
    char drive = drives_.CurrentDrive();
    return std::string{drive, ':', '\\'} + UpperCp437(drives_.CurrentDirectory(drive));
}

ProgramFile DosFileSystem::LocateProgram(std::string_view text) const {
    ProgramFile program;
    DosPath path = drives_.Parse(text);
    if (path.error != 0 || !path.HasName()) {
        program.error = path.error != 0 ? path.error : dos_error::PathNotFound;
        return program;
    }
    HostLocation at = drives_.Locate(path);
    if (at.error != 0) program.error = at.error;
    else if (!at.exists) program.error = dos_error::FileNotFound;
    else if (at.isDirectory) program.error = dos_error::AccessDenied;
    program.path = path.Text();
    program.host = at.host;
    program.name = UpperCp437(path.parts.back());
    return program;
}

}  // namespace zu::machine
