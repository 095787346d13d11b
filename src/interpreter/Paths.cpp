#include "interpreter/Paths.hpp"

#include <vector>

#include "interpreter/CommandText.hpp"

namespace zu::interpreter {

bool HasWildcards(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

bool IsDriveOnly(std::string_view path) {
    return path.size() == 2 && path[1] == ':' && UpperDosChar(path[0]) >= 'A' && UpperDosChar(path[0]) <= 'Z';
}

std::string_view DirectoryPart(std::string_view path) {
    std::size_t end = path.find_last_of("\\:");
    return end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
}

std::string_view NamePart(std::string_view path) { return path.substr(DirectoryPart(path).size()); }

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string out(directory);
    if (!out.empty() && out.back() != '\\' && out.back() != ':') out.push_back('\\');
    out += name;
    return out;
}

char DriveLetter(DosCalls& dos, std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') return UpperDosChar(path[0]);
    return static_cast<char>('A' + dos.CurrentDrive());
}

std::string WithoutTrailingBackslash(std::string_view path) {
    std::string out(path);
    bool root = out == "\\" || (out.size() == 3 && out[1] == ':' && out[2] == '\\');
    if (!root && out.size() > 1 && out.back() == '\\') out.pop_back();
    return out;
}

bool NamesAllFiles(std::string_view path) {
    std::string name = Upper(NamePart(path));
    return name == "*.*" || name == "*" || name == "????????.???";
}

namespace {
struct NameParts {
    std::string_view base;
    std::string_view extension;
    bool dot;
};

NameParts SplitName(std::string_view name, bool atFirstDot) {
    if (name == "." || name == "..") return {name, {}, false};
    std::size_t dot = atFirstDot ? name.find('.') : name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}, false};
    return {name.substr(0, dot), name.substr(dot + 1), true};
}

std::string ApplyPart(std::string_view source, std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            if (i < source.size()) out += source.substr(i);
            break;
        }
        if (pattern[i] == '?') {
            if (i < source.size()) out.push_back(source[i]);
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}
}  // namespace

std::string ApplyTemplate(std::string_view name, std::string_view pattern) {
    NameParts source = SplitName(name, false);
    NameParts shape = SplitName(pattern, true);
    std::string out = ApplyPart(source.base, shape.base);
    std::string extension = ApplyPart(source.extension, shape.extension);
    if (!extension.empty()) out += "." + extension;
    return out;
}

std::optional<std::string> FullPath(DosCalls& dos, std::string_view path) {
    char drive = DriveLetter(dos, path);
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    std::vector<std::string> parts;
    auto add = [&parts](std::string_view text) {
        while (!text.empty()) {
            std::size_t end = text.find('\\');
            std::string_view part = text.substr(0, end);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(Upper(part));
            }
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    };
    // Asked even for a path from the root: only a drive that exists has a current directory.
    auto current = dos.CurrentDirectory(static_cast<std::uint8_t>(drive - 'A' + 1));
    if (!current) return std::nullopt;
    if (path.empty() || path.front() != '\\') add(*current);
    add(path);
    std::string out{drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : "\\") + parts[i];
    return out;
}

std::string SearchPattern(DosCalls& dos, std::string_view path) {
    if (path.empty()) return "*.*";
    if (path.back() == '\\' || path.back() == ':') return std::string(path) + "*.*";
    if (NamePart(path) == "." || NamePart(path) == "..") return JoinPath(path, "*.*");
    if (!HasWildcards(path) && dos.IsDirectory(path)) return JoinPath(path, "*.*");
    return std::string(path);
}

}  // namespace zu::interpreter
