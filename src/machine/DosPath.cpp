#include "machine/DosPath.hpp"

#include "machine/DosServices.hpp"
#include "machine/HostNames.hpp"

namespace zu::machine {

namespace {
constexpr std::size_t MaxBaseName = 8;
constexpr std::size_t MaxExtension = 3;
constexpr std::size_t MaxLongName = 255;
constexpr std::string_view ReservedCharacters = "\"*+,/:;<=>?[\\]| ";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
using pc::UpperDosChar;

bool IsNameCharacter(char c, bool wildcards) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (wildcards && (c == '*' || c == '?')) return true;
    return ReservedCharacters.find(c) == std::string_view::npos;
}

// "NAME." is the same name as "NAME".
std::string_view WithoutEmptyExtension(std::string_view name) {
    return !name.empty() && name.back() == '.' ? name.substr(0, name.size() - 1) : name;
}

DosPath Failed(std::uint16_t error) {
    DosPath p;
    p.error = error;
    return p;
}

// Applies one name to the parts; false when the name is not acceptable.
bool Apply(std::string_view name, bool wildcards, DosPath& path) {
    if (name == ".") return true;
    if (name == "..") {
        if (!path.parts.empty()) path.parts.pop_back();  // the root's parent is the root
        return true;
    }
    // "PRN:" names the device as "PRN" does.
    bool device = name.size() > 1 && name.back() == ':' && DeviceNamed(name) != DosDevice::None;
    if (device) name.remove_suffix(1);
    if (!IsValidDosName(name, wildcards)) return false;
    path.parts.emplace_back(WithoutEmptyExtension(name));
    return true;
}

bool StartFromCurrentDirectory(const DosPathContext& context, DosPath& path) {
    std::string_view current = context.currentDirectory[static_cast<std::size_t>(path.drive - 'A')];
    while (!current.empty()) {
        std::size_t end = current.find('\\');
        std::string_view name = current.substr(0, end);
        if (!IsValidDosName(name)) return false;
        path.parts.emplace_back(WithoutEmptyExtension(name));
        current = end == std::string_view::npos ? std::string_view{} : current.substr(end + 1);
    }
    return true;
}
}  // namespace

bool IsValidDosName(std::string_view name, bool wildcards) {
    bool pattern = name.find_first_of("*?") != std::string_view::npos;
    if (pattern || name.size() > MaxLongName) return IsShortDosName(name, wildcards);
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string_view::npos) return false;
    for (char c : name.substr(0, dot))
        if (!IsNameCharacter(c, false)) return false;
    for (char c : extension)
        if (!IsNameCharacter(c, false)) return false;
    return true;
}

bool IsShortDosName(std::string_view name, bool wildcards) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > MaxBaseName || extension.size() > MaxExtension) return false;
    if (extension.find('.') != std::string_view::npos) return false;
    for (char c : base)
        if (!IsNameCharacter(c, wildcards)) return false;
    for (char c : extension)
        if (!IsNameCharacter(c, wildcards)) return false;
    return true;
}

bool IsDosNameCharacter(char c) { return IsNameCharacter(c, false); }

DosDevice DeviceNamed(std::string_view name) {
    static constexpr std::string_view Unattached[] = {"PRN",  "LPT1", "LPT2", "LPT3", "AUX",
                                                      "COM1", "COM2", "COM3", "COM4"};
    std::string_view base = name.substr(0, name.find('.'));
    if (!base.empty() && base.back() == ':') base.remove_suffix(1);
    if (SameDosName(base, "CON")) return DosDevice::Console;
    if (SameDosName(base, "NUL")) return DosDevice::Null;
    for (std::string_view device : Unattached)
        if (SameDosName(base, device)) return DosDevice::Unattached;
    return DosDevice::None;
}

std::string JoinDirectory(const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        if (i > 0) s += '\\';
        s += parts[i];
    }
    return s;
}

std::string DosPath::Text() const {
    std::string s{drive, ':', '\\'};
    s += UpperCp437(JoinDirectory(parts, parts.size()));
    return s;
}

DosPath ParseDosPath(std::string_view text, const DosPathContext& context, NameUse use) {
    if (text.empty() || text.size() > MaxPathText) return Failed(dos_error::PathNotFound);
    DosPath path;
    path.drive = context.currentDrive;
    if (text.size() >= 2 && text[1] == ':') {
        if (!IsLetter(text[0])) return Failed(dos_error::PathNotFound);
        path.drive = UpperDosChar(text[0]);
        text.remove_prefix(2);
    }
    if (path.drive < 'A' || path.drive > 'Z') return Failed(dos_error::InvalidDrive);
    if (!text.empty() && IsSeparator(text[0])) {
        text.remove_prefix(1);
    } else if (!StartFromCurrentDirectory(context, path)) {
        return Failed(dos_error::PathNotFound);
    }
    path.namesDirectory = true;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::string_view name = text.substr(0, end);
        bool last = end == text.size();
        if (name.empty()) return Failed(dos_error::PathNotFound);  // "\\" inside a path
        if (!Apply(name, last && use == NameUse::Pattern, path)) return Failed(dos_error::PathNotFound);
        path.namesDirectory = !last || name == "." || name == "..";
        text.remove_prefix(last ? end : end + 1);
    }
    if (JoinDirectory(path.parts, path.DirectoryDepth()).size() > MaxDirectoryText)
        return Failed(dos_error::PathNotFound);
    return path;
}

}  // namespace zu::machine
