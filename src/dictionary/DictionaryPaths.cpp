#include "dictionary/DictionaryPaths.hpp"

#include <string>

#include "dictionary/WordOrder.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

// Each has a second choice for a dictionary whose own extension is the first.
constexpr std::string_view TemporaryExtension = "ZU$";
constexpr std::string_view TemporaryAlternative = "ZT$";
constexpr std::string_view BackupExtension = "ZU~";
constexpr std::string_view BackupAlternative = "ZB~";
constexpr std::string_view AsideExtension = "OLD";
constexpr std::string_view AsideAlternative = "OL~";

bool HasOwnPlace(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
}

// Where the extension's dot is, or npos when the last name part has none.
std::size_t ExtensionDot(std::string_view path) {
    std::size_t dot = path.rfind('.');
    std::size_t folder = path.find_last_of("\\:");
    if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder))
        return std::string_view::npos;
    return dot;
}

DictionaryPath Sibling(std::string_view path, std::string_view extension, std::string_view alternative) {
    std::size_t dot = ExtensionDot(path);
    std::string_view base = path.substr(0, dot);
    std::string_view own = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (SameWord(Word(own), Word(extension))) extension = alternative;
    DictionaryPath sibling(base);
    sibling.Append(static_cast<std::uint8_t>('.'));
    sibling.Append(extension);
    return sibling;
}

}  // namespace

DictionaryPath CreatePath(const Dictionary& dictionary) {
    std::string_view name = dictionary.DictionaryName.View();
    if (HasOwnPlace(name)) return DictionaryPath(name);
    DictionaryPath path(dictionary.HomeDirectory);
    path.Append(name);
    return path;
}

DictionaryPath SavePath(const Dictionary& dictionary) {
    return dictionary.filePath.Empty() ? CreatePath(dictionary) : dictionary.filePath;
}

// DOS names match whatever the case of their letters.
DictionaryPath SaveName(const Dictionary& dictionary) {
    DictionaryPath path = SavePath(dictionary);
    if (UpperCase(path) == UpperCase(CreatePath(dictionary))) return DictionaryPath(dictionary.DictionaryName);
    return path;
}

DictionaryPath TemporaryPath(std::string_view path) { return Sibling(path, TemporaryExtension, TemporaryAlternative); }

DictionaryPath BackupPath(std::string_view path) { return Sibling(path, BackupExtension, BackupAlternative); }

DictionaryPath AsidePath(std::string_view path, int copy) {
    if (copy == 0) return Sibling(path, AsideExtension, AsideAlternative);
    // OL1 ... OL9, then O10 ... O99: a number within the three letters.
    std::string extension = (copy < 10 ? "OL" : "O") + std::to_string(copy);
    return Sibling(path, extension, extension);
}

}  // namespace zu
