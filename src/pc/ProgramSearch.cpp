#include "pc/ProgramSearch.hpp"

#include <span>

#include "pc/DosNames.hpp"

namespace zu::pc {

namespace {
constexpr std::string_view ProgramExtensions[] = {".COM", ".EXE", ".BAT"};
// Where COMMAND.COM stands when COMSPEC does not say.
constexpr std::string_view DefaultComspec = "Z:\\COMMAND.COM";

std::size_t NameStart(std::string_view path) { return path.find_last_of("\\:") + 1; }  // 0 when there is none

std::string_view Extension(std::string_view file) {
    std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
}

bool IsProgramExtension(std::string_view extension) {
    for (std::string_view e : ProgramExtensions)
        if (SameDosName(e, extension)) return true;
    return false;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A name with its extension is tried as it is; one without, with each program extension.
std::optional<ProgramPath> FindIn(std::string_view directory, std::string_view file, FileTest exists) {
    static constexpr std::string_view AsGiven[] = {""};
    using Tried = std::span<const std::string_view>;
    Tried tried = Extension(file).empty() ? Tried(ProgramExtensions) : Tried(AsGiven);
    ProgramPath candidate;
    for (std::string_view extension : tried)
        if (candidate.Assign(directory, file, extension) && exists(candidate.View())) return candidate;
    return std::nullopt;
}

// Blanks around an entry of PATH are no part of it; an empty entry is skipped.
std::optional<ProgramPath> FindAlong(std::string_view searchPath, std::string_view file, FileTest exists) {
    while (!searchPath.empty()) {
        std::size_t end = searchPath.find(';');
        std::string_view entry = TrimBlanks(searchPath.substr(0, end));
        if (!entry.empty())
            if (auto found = FindIn(entry, file, exists)) return found;
        searchPath = end == std::string_view::npos ? std::string_view{} : searchPath.substr(end + 1);
    }
    return std::nullopt;
}
}  // namespace

bool ProgramPath::Assign(std::string_view directory, std::string_view file, std::string_view extension) {
    bool separate = !directory.empty() && directory.back() != '\\' && directory.back() != ':';
    std::size_t length = directory.size() + (separate ? 1 : 0) + file.size() + extension.size();
    if (length > Capacity) return false;
    std::size_t at = directory.copy(bytes_.data(), directory.size());
    if (separate) bytes_[at++] = '\\';
    at += file.copy(bytes_.data() + at, file.size());
    extension.copy(bytes_.data() + at, extension.size());
    length_ = length;
    return true;
}

std::optional<ProgramPath> FindProgram(std::string_view name, std::string_view searchPath, std::string_view comspec,
                                       FileTest exists) {
    if (name.find_first_of("*?") != std::string_view::npos) return std::nullopt;
    std::string_view directory = name.substr(0, NameStart(name));
    std::string_view file = name.substr(directory.size());
    std::string_view extension = Extension(file);
    if (file.empty() || (!extension.empty() && !IsProgramExtension(extension))) return std::nullopt;
    if (!directory.empty()) return FindIn(directory, file, exists);
    if (auto found = FindIn("", file, exists)) return found;
    if (auto found = FindAlong(searchPath, file, exists)) return found;
    if (comspec.empty()) comspec = DefaultComspec;
    return FindIn(comspec.substr(0, NameStart(comspec)), file, exists);
}

}  // namespace zu::pc
