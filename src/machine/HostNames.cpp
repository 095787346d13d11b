#include "machine/HostNames.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>

#include "machine/Cp437.hpp"
#include "machine/DosPath.hpp"
#include "text/Utf8.hpp"

namespace zu::machine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t AliasNameCharacters = 6;
constexpr std::size_t MaxBaseName = 8;
constexpr std::size_t MaxExtension = 3;
constexpr char Unshowable = '_';

// Code page 437's small letters above 127 that have a capital in it.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> Capitals{{
    {0x81, 0x9A},
    {0x82, 0x90},
    {0x84, 0x8E},
    {0x86, 0x8F},
    {0x87, 0x80},
    {0x91, 0x92},
    {0x94, 0x99},
    {0xA4, 0xA5},
}};

// The next code point of UTF-8 text from i, which steps past it; none for a
// byte that starts no valid sequence (i then steps one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    auto decoded = DecodeUtf8(text.substr(i));
    i += decoded ? decoded->length : 1;
    return decoded ? std::optional(decoded->codePoint) : std::nullopt;
}

// The host name's characters as DOS may hold them in a name: upper case,
// no blanks or dots, others it refuses as '_'.
std::string AliasCharacters(std::string_view hostText) {
    std::string out;
    for (std::size_t i = 0; i < hostText.size();) {
        std::optional<char32_t> cp = NextCodePoint(hostText, i);
        std::optional<std::uint8_t> b = cp ? UnicodeToCp437(*cp) : std::nullopt;
        char c = b ? UpperCp437(static_cast<char>(*b)) : Unshowable;
        if (c == ' ' || c == '.') continue;
        out.push_back(IsDosNameCharacter(c) ? c : Unshowable);
    }
    return out;
}

std::int64_t ChangeStamp(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return -1;
    return std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

// A host name DOS could open as itself: 8.3, and no device's name, which DOS
// would open in its place.
bool IsOwnShortName(const std::optional<std::string>& dos) {
    return dos && IsShortDosName(*dos) && dos->back() != '.' && DeviceNamed(*dos) == DosDevice::None;
}
}  // namespace

char UpperCp437(char c) {
    auto b = static_cast<std::uint8_t>(c);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    for (auto [small, capital] : Capitals)
        if (b == small) return static_cast<char>(capital);
    return c;
}

std::string UpperCp437(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = UpperCp437(c);
    return s;
}

bool SameCp437Name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperCp437(a[i]) != UpperCp437(b[i])) return false;
    return true;
}

std::optional<std::string> HostNameToCp437(std::string_view hostName) {
    std::string out;
    for (std::size_t i = 0; i < hostName.size();) {
        std::optional<char32_t> cp = NextCodePoint(hostName, i);
        std::optional<std::uint8_t> b = cp ? UnicodeToCp437(*cp) : std::nullopt;
        if (!b) return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

std::string Cp437ToHostName(std::string_view dosName) {
    std::string out;
    for (char c : dosName) {
        auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, b < 0x80 ? char32_t{b} : Cp437ToUnicode[b]);
    }
    return out;
}

std::string CutToShortName(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string cut(name.substr(0, std::min(dot, MaxBaseName)));
    if (dot != std::string_view::npos) {
        cut += '.';
        cut += name.substr(dot + 1, MaxExtension);
    }
    return cut;
}

std::string ShortAlias(std::string_view hostName, unsigned number) {
    std::size_t dot = hostName.rfind('.');
    if (dot == 0) dot = std::string_view::npos;  // ".profile" is all name
    std::string base = AliasCharacters(hostName.substr(0, dot));
    std::string extension = dot == std::string_view::npos ? std::string{} : AliasCharacters(hostName.substr(dot + 1));
    if (base.empty()) base.push_back(Unshowable);
    std::string tail = "~" + std::to_string(number);
    std::size_t kept = std::min(AliasNameCharacters, tail.size() < MaxBaseName ? MaxBaseName - tail.size() : 1);
    std::string alias = base.substr(0, kept) + tail;
    if (!extension.empty()) alias += "." + extension.substr(0, MaxExtension);
    return alias;
}

// The names depend on the folder's names alone, never on the order in which
// the host lists them or on what was there before: a host name that is
// already an upper-case 8.3 name keeps it, then the other 8.3 names take
// theirs in capitals where still free, then the rest take ~1, ~2 ... all in
// the byte order of their host names.
void ShortNameTable::Name(Folder& f, std::vector<std::string> hostNames) {
    std::sort(hostNames.begin(), hostNames.end());
    std::map<std::string, std::string> given;
    std::set<std::string> taken;
    auto give = [&](const std::string& host, std::string dos) {
        taken.insert(dos);
        given[host] = std::move(dos);
    };
    for (bool exactOnly : {true, false}) {
        for (const std::string& host : hostNames) {
            std::optional<std::string> own = HostNameToCp437(host);
            if (given.count(host) != 0 || !IsOwnShortName(own)) continue;
            std::string upper = UpperCp437(*own);
            if ((!exactOnly || upper == *own) && taken.count(upper) == 0) give(host, upper);
        }
    }
    for (const std::string& host : hostNames) {
        if (given.count(host) != 0) continue;
        unsigned n = 1;
        while (taken.count(ShortAlias(host, n)) != 0) ++n;
        give(host, ShortAlias(host, n));
    }
    f.entries.clear();
    for (const std::string& host : hostNames) f.entries.push_back({host, given[host]});
}

ShortNameTable::Folder& ShortNameTable::Refresh(const fs::path& folder) {
    Folder& f = folders_[folder.string()];
    std::int64_t stamp = ChangeStamp(folder);
    if (stamp == f.stamp && stamp != -1) return f;
    std::vector<std::string> hostNames;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        hostNames.push_back(it->path().filename().string());
    Name(f, std::move(hostNames));
    f.stamp = stamp;
    return f;
}

const std::vector<NamedEntry>& ShortNameTable::Entries(const fs::path& folder) { return Refresh(folder).entries; }

std::optional<std::string> ShortNameTable::HostName(const fs::path& folder, std::string_view part) {
    const std::vector<NamedEntry>& entries = Refresh(folder).entries;
    auto byDosName = [&entries](const std::string& wanted) -> std::optional<std::string> {
        for (const NamedEntry& e : entries)
            if (e.dos == wanted) return e.host;
        return std::nullopt;
    };
    if (IsShortDosName(part)) return byDosName(UpperCp437(part));
    std::optional<std::string> spelled;
    for (const NamedEntry& e : entries) {
        std::optional<std::string> own = HostNameToCp437(e.host);
        if (own && SameCp437Name(*own, part) && (!spelled || e.host < *spelled)) spelled = e.host;
    }
    return spelled ? spelled : byDosName(UpperCp437(CutToShortName(part)));
}

std::string ShortNameTable::DosSpelling(const fs::path& folder, const std::string& hostName, bool longNames) {
    std::optional<std::string> own = HostNameToCp437(hostName);
    bool taken = own && (longNames ? IsValidDosName(*own) : IsShortDosName(*own));
    if (taken && HostName(folder, *own) == hostName) return *own;
    for (const NamedEntry& e : Refresh(folder).entries)
        if (e.host == hostName) return e.dos;
    return own ? *own : hostName;
}

std::string ShortNameTable::NewHostName(std::string_view part) { return Cp437ToHostName(CutToShortName(part)); }

void ShortNameTable::Changed(const fs::path& folder) {
    auto it = folders_.find(folder.string());
    if (it != folders_.end()) it->second.stamp = -1;
}

}  // namespace zu::machine
