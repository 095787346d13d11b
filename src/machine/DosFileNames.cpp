// Functions 41h, 43h and 56h: files by name.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "machine/DosFileSystem.hpp"
#include "machine/DosHostErrors.hpp"

namespace zu::machine {

namespace {
namespace attribute_request {
constexpr std::uint8_t Get = 0;
constexpr std::uint8_t Set = 1;
}  // namespace attribute_request

constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool IsRegularFile(const std::filesystem::path& host) {
    struct stat st {};
    return ::lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A host link that names a file: DOS sees the file, so a file renamed onto
// the link's name takes the target's place and the link stays.
bool IsLinkToFile(const std::filesystem::path& host) {
    struct stat st {};
    return ::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(host.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}
}  // namespace

void DosFileSystem::DeleteFile(Registers& r) {
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    if (t.device != FileKind::Unused) return Fail(r, dos_error::AccessDenied);
    if (!t.path.HasName()) return Fail(r, dos_error::PathNotFound);
    if (!t.at.exists) return Fail(r, dos_error::FileNotFound);
    if (t.at.isDirectory || t.at.builtIn || (AttributesOf(t.at) & dos_attribute::ReadOnly))
        return Fail(r, dos_error::AccessDenied);
    if (::unlink(t.at.host.c_str()) != 0) return Fail(r, DosErrorOf(errno, dos_error::FileNotFound));
    drives_.Names().Changed(t.at.host.parent_path());
    keptAttributes_.erase(t.at.host.string());
    Succeed(r);
}

void DosFileSystem::Attributes(Registers& r) {
    namespace da = dos_attribute;
    if (r.al() != attribute_request::Get && r.al() != attribute_request::Set)
        return Fail(r, dos_error::InvalidFunction);
    Target t = Resolve({r.ds, r.dx});
    if (t.error != 0) return Fail(r, t.error);
    if (!t.at.exists) return Fail(r, t.path.HasName() ? dos_error::FileNotFound : dos_error::PathNotFound);
    if (r.al() == attribute_request::Get) {
        r.cx = AttributesOf(t.at);
        r.ax = r.cx;
        return Succeed(r);
    }
    std::uint8_t wanted = r.cl();
    if ((r.cx & ~da::Settable) != 0 || drives_.IsBuiltIn(t.path.drive) || !t.path.HasName())
        return Fail(r, dos_error::AccessDenied);
    struct stat st {};
    if (::stat(t.at.host.c_str(), &st) != 0) return Fail(r, DosErrorOf(errno, dos_error::FileNotFound));
    if (!t.at.isDirectory) {
        mode_t mode = (wanted & da::ReadOnly) ? (st.st_mode & ~WriteBits) : (st.st_mode | S_IWUSR);
        if (::chmod(t.at.host.c_str(), mode & 07777) != 0) return Fail(r, DosErrorOf(errno, dos_error::FileNotFound));
    }
    keptAttributes_[t.at.host.string()] = static_cast<std::uint8_t>(wanted & (da::Hidden | da::System | da::Archive));
    Succeed(r);
}

void DosFileSystem::TrueName(Registers& r) {
    Target t = Resolve({r.ds, r.si});
    if (t.error != 0) return Fail(r, t.error);
    std::string name{t.path.drive, ':', '\\'};
    std::vector<std::string> parts = t.path.parts;
    if (!t.at.host.empty()) {
        // The host keeps the case a file was made with; a program that wants
        // to put a file back under its own name needs that spelling.
        parts = drives_.DosParts(t.path.drive, t.at.exists ? t.at.host : t.at.host.parent_path(), true);
        if (!t.at.exists) parts.push_back(CutToShortName(t.path.parts.back()));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) name += (i > 0 ? "\\" : "") + parts[i];
    if (name.size() > MaxPathText) return Fail(r, dos_error::PathNotFound);
    for (std::size_t i = 0; i < name.size(); ++i)
        memory_.Write8(FarPtr{r.es, static_cast<std::uint16_t>(r.di + i)}, static_cast<std::uint8_t>(name[i]));
    memory_.Write8(FarPtr{r.es, static_cast<std::uint16_t>(r.di + name.size())}, 0);
    Succeed(r);
}

// Only a file of its own takes a link's target's place: a link moved there
// could leave a loop, and a read-only file is not replaced.
bool DosFileSystem::ReplacesLinkTarget(const HostLocation& from, const HostLocation& to) const {
    std::error_code ec;
    return IsRegularFile(from.host) && IsLinkToFile(to.host) && !std::filesystem::equivalent(from.host, to.host, ec) &&
           (AttributesOf(to) & dos_attribute::ReadOnly) == 0;
}

void DosFileSystem::Rename(Registers& r) {
    Target from = Resolve({r.ds, r.dx});
    if (from.error != 0) return Fail(r, from.error);
    Target to = Resolve({r.es, r.di});
    if (to.error != 0) return Fail(r, to.error);
    if (from.path.drive != to.path.drive) return Fail(r, dos_error::NotSameDevice);
    if (!from.path.HasName() || !to.path.HasName()) return Fail(r, dos_error::PathNotFound);
    if (!from.at.exists) return Fail(r, dos_error::FileNotFound);
    bool ontoLink = to.at.exists && ReplacesLinkTarget(from.at, to.at);
    bool refused = from.device != FileKind::Unused || to.device != FileKind::Unused || (to.at.exists && !ontoLink) ||
                   drives_.IsBuiltIn(from.path.drive) || (from.at.isDirectory && IsOnCurrentPath(from.path));
    if (refused) return Fail(r, dos_error::AccessDenied);
    std::error_code ec;
    std::filesystem::path destination = ontoLink ? std::filesystem::canonical(to.at.host, ec) : to.at.host;
    if (ec || std::rename(from.at.host.c_str(), destination.c_str()) != 0)
        return Fail(r, DosErrorOf(ec ? ec.value() : errno, dos_error::FileNotFound));
    drives_.Names().Changed(from.at.host.parent_path());
    drives_.Names().Changed(destination.parent_path());
    auto kept = keptAttributes_.find(from.at.host.string());
    if (kept != keptAttributes_.end()) {
        std::uint8_t bits = kept->second;
        keptAttributes_.erase(kept);
        keptAttributes_[to.at.host.string()] = bits;
    }
    Succeed(r);
}

}  // namespace zu::machine
