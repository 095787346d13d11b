// Functions 1Ah, 2Fh, 4Eh and 4Fh: the transfer area and searches.
#include <sys/stat.h>

#include <algorithm>

#include "machine/DosFileSystem.hpp"

namespace zu::machine {

namespace fs = std::filesystem;

namespace {
// The transfer area after a search (pc::find_result). DOS's own first 21
// bytes hold here the drive, the pattern and attributes, and where the
// search stands: its slot, the slot's generation and the next entry.
namespace dta {
using namespace pc::find_result;
constexpr std::uint16_t Drive = 0x00;
constexpr std::uint16_t Pattern = 0x01;
constexpr std::uint16_t SearchAttributes = 0x0C;
constexpr std::uint16_t NextEntry = 0x0D;
constexpr std::uint16_t Slot = 0x0F;
constexpr std::uint16_t Generation = 0x11;
static_assert(Generation + 4 == Reserved + ReservedBytes);
}  // namespace dta

constexpr std::uint32_t LargestSize = 0xFFFFFFFF;

bool ByName(const DirectoryEntry& a, const DirectoryEntry& b) {
    auto rank = [](const std::string& n) { return n == "." ? 0 : (n == ".." ? 1 : 2); };
    if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
    return a.name < b.name;
}

// Entry name, attributes, size and time of a host entry; false for what DOS
// cannot show (sockets, devices, links that lead out of the drive).
bool DescribeHost(const fs::path& entry, const fs::path& root, DirectoryEntry& out) {
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode) && (!StaysInside(root, entry) || ::stat(entry.c_str(), &st) != 0)) return false;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
    out.attributes = S_ISDIR(st.st_mode) ? dos_attribute::Directory : dos_attribute::Archive;
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) out.attributes |= dos_attribute::ReadOnly;
    out.size =
        S_ISDIR(st.st_mode)
            ? 0
            : static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), LargestSize));
    out.stamp = StampOf(st.st_mtime);
    return true;
}
}  // namespace

void DosFileSystem::SetDtaService(Registers& r) { dta_ = {r.ds, r.dx}; }

void DosFileSystem::GetDtaService(Registers& r) {
    r.es = dta_.segment;
    r.bx = dta_.offset;
}

std::vector<DirectoryEntry> DosFileSystem::ListHost(const fs::path& folder, const fs::path& driveRoot,
                                                    bool root) const {
    std::vector<DirectoryEntry> entries;
    for (const NamedEntry& named : drives_.Names().Entries(folder)) {
        DirectoryEntry e;
        fs::path host = folder / named.host;
        if (!DescribeHost(host, driveRoot, e)) continue;
        e.name = named.dos;
        HostLocation at;
        at.host = host;
        e.attributes = AttributesOf(at);
        entries.push_back(std::move(e));
    }
    if (!root) {
        for (std::string_view dots : {".", ".."}) {
            DirectoryEntry e;
            DescribeHost(folder, driveRoot, e);
            e.name = dots;
            e.attributes = dos_attribute::Directory;
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

std::vector<DirectoryEntry> DosFileSystem::List(const DosPath& pattern, std::uint8_t attributes,
                                                std::uint16_t& error) const {
    DosPath folder = pattern;
    folder.parts.pop_back();
    folder.namesDirectory = true;
    HostLocation at = drives_.Locate(folder);
    std::vector<DirectoryEntry> all;
    if (at.error != 0 || !at.exists || !at.isDirectory) {
        error = dos_error::PathNotFound;
        return all;
    }
    if (drives_.IsBuiltIn(pattern.drive)) {
        for (const auto& name : drives_.BuiltInFiles())
            all.push_back({name,
                           dos_attribute::ReadOnly | dos_attribute::Archive,
                           static_cast<std::uint32_t>(DosDrives::ImageOf(name).size()),
                           {BuiltInFileTime, BuiltInFileDate}});
    } else {
        all = ListHost(at.host, drives_.Root(pattern.drive), folder.parts.empty());
    }
    FcbName wanted = ToFcbName(pattern.parts.back());
    std::vector<DirectoryEntry> found;
    for (auto& e : all)
        if (Matches(wanted, ToFcbName(e.name)) && AttributesAllow(attributes, e.attributes))
            found.push_back(std::move(e));
    std::sort(found.begin(), found.end(), ByName);
    error = found.empty() ? dos_error::NoMoreFiles : 0;
    return found;
}

std::size_t DosFileSystem::TakeSearchSlot() {
    std::size_t slot = 0;
    for (std::size_t i = 0; i < searches_.size(); ++i) {
        if (!searches_[i].used) {
            slot = i;
            break;
        }
        if (searches_[i].lastUse < searches_[slot].lastUse) slot = i;
    }
    // The oldest search gives way; its transfer area no longer matches the generation.
    Search& s = searches_[slot];
    s = Search{};
    s.used = true;
    s.generation = ++searchGeneration_;
    return slot;
}

void DosFileSystem::WriteFound(const Search& search, std::size_t slot, std::uint16_t next) {
    const DirectoryEntry& e = search.entries[next - 1u];
    FarPtr at = dta_;
    memory_.Write16(at.Plus(dta::NextEntry), next);
    memory_.Write16(at.Plus(dta::Slot), static_cast<std::uint16_t>(slot));
    memory_.Write16(at.Plus(dta::Generation), static_cast<std::uint16_t>(search.generation));
    memory_.Write16(at.Plus(dta::Generation + 2), static_cast<std::uint16_t>(search.generation >> 16));
    memory_.Write8(at.Plus(dta::Attributes), e.attributes);
    memory_.Write16(at.Plus(dta::Time), e.stamp.time);
    memory_.Write16(at.Plus(dta::Date), e.stamp.date);
    memory_.Write16(at.Plus(dta::Size), static_cast<std::uint16_t>(e.size));
    memory_.Write16(at.Plus(dta::Size + 2), static_cast<std::uint16_t>(e.size >> 16));
    for (std::uint16_t i = 0; i < dta::NameBytes; ++i)
        memory_.Write8(at.Plus(static_cast<std::uint16_t>(dta::Name + i)),
                       i < e.name.size() ? static_cast<std::uint8_t>(e.name[i]) : 0);
}

void DosFileSystem::FindFirst(Registers& r) {
    DosPath pattern = drives_.Parse(ReadPath({r.ds, r.dx}), NameUse::Pattern);
    if (pattern.error != 0) return Fail(r, pattern.error);
    if (!pattern.HasName()) return Fail(r, dos_error::NoMoreFiles);
    std::uint16_t error = 0;
    std::vector<DirectoryEntry> found = List(pattern, r.cl(), error);
    if (error != 0) return Fail(r, error);
    std::size_t slot = TakeSearchSlot();
    Search& search = searches_[slot];
    search.entries = std::move(found);
    search.lastUse = ++searchClock_;
    FcbName wanted = ToFcbName(pattern.parts.back());
    memory_.Write8(dta_.Plus(dta::Drive), static_cast<std::uint8_t>(pattern.drive - 'A' + 1));
    for (std::uint16_t i = 0; i < wanted.size(); ++i)
        memory_.Write8(dta_.Plus(static_cast<std::uint16_t>(dta::Pattern + i)), static_cast<std::uint8_t>(wanted[i]));
    memory_.Write8(dta_.Plus(dta::SearchAttributes), r.cl());
    WriteFound(search, slot, 1);
    r.ax = 0;
    Succeed(r);
}

void DosFileSystem::FindNext(Registers& r) {
    std::uint16_t slot = memory_.Read16(dta_.Plus(dta::Slot));
    std::uint32_t generation = memory_.Read16(dta_.Plus(dta::Generation)) |
                               (std::uint32_t{memory_.Read16(dta_.Plus(dta::Generation + 2))} << 16);
    std::uint16_t next = memory_.Read16(dta_.Plus(dta::NextEntry));
    if (slot >= searches_.size() || !searches_[slot].used || searches_[slot].generation != generation)
        return Fail(r, dos_error::NoMoreFiles);
    Search& search = searches_[slot];
    if (next >= search.entries.size()) {
        search = Search{};  // done: the slot is free again
        return Fail(r, dos_error::NoMoreFiles);
    }
    search.lastUse = ++searchClock_;
    WriteFound(search, slot, static_cast<std::uint16_t>(next + 1));
    r.ax = 0;
    Succeed(r);
}

}  // namespace zu::machine
