#include "shell/learning/ShellDictionary.hpp"

#include <filesystem>

#include "dictionary/DictionaryPaths.hpp"

namespace zu::shell {

namespace fs = std::filesystem;

namespace {
// The DOS defaults' counterparts: listing, saving, the folder, leaving.
constexpr std::string_view ShellMacros[MacroTable::Count] = {"",        "",   "",     "",      "zu:list",
                                                             "zu:save", "ls", "cd /", "ls -l", "exit"};

const MacroTable& ShellMacroDefaults() {
    static const MacroTable defaults = [] {
        MacroTable macros;
        SetShellMacros(macros);
        return macros;
    }();
    return defaults;
}
}  // namespace

void SetShellMacros(MacroTable& macros) {
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n) macros.Macro(n) = Word(ShellMacros[n - 1]);
}

std::string FolderFiles::Resolve(std::string_view path) const {
    if (path.find('/') != std::string_view::npos) return std::string(path);
    return folder_ + "/" + std::string(path);
}

// Through a link, the file it names steps aside and the link stays.
bool FolderFiles::KeepAside(std::string_view path, BoundedString<128>& aside) {
    keptAside_.clear();
    if (!Usable()) return false;
    std::optional<std::string> taken = KeepDamaged(SavedThrough(Resolve(path)));
    if (!taken) return false;
    keptAside_ = *taken;
    aside = BoundedString<128>(std::string(path) + taken->substr(taken->rfind(".damaged")));
    return true;
}

ShellDictionary::ShellDictionary(std::string folder, std::string_view name) : files_(std::move(folder)) {
    dictionary_.store = &store_;
    dictionary_.aliases.matching = WordMatching::ExactCase;
    dictionary_.newFileMacros = &ShellMacroDefaults();
    dictionary_.DictionaryName = Word(name);
    ResetHistory(dictionary_.history);
}

// The store follows the files it saves through to their new place.
ShellDictionary::ShellDictionary(ShellDictionary&& other) noexcept
    : dictionary_(other.dictionary_), files_(std::move(other.files_)), store_(other.store_) {
    store_.Follow(files_);
    dictionary_.store = &store_;
}

ShellDictionary ShellDictionary::Unsaved() { return ShellDictionary("", ShellDictionaryName); }

std::optional<ShellDictionary> ShellDictionary::Open(const std::optional<std::string>& argument, std::string& error,
                                                     const std::optional<std::string>& dataFolder) {
    std::string folder;
    std::string name(ShellDictionaryName);
    if (argument && argument->find('/') != std::string::npos) {
        std::error_code ec;
        fs::path path = fs::absolute(fs::path(*argument), ec);
        if (ec) {
            error = "cannot find the dictionary " + *argument;
            return std::nullopt;
        }
        folder = path.parent_path().string();
        name = path.filename().string();
    } else {
        if (!dataFolder) return Unsaved();
        folder = *dataFolder;
        if (argument) name = *argument;
    }
    if (name.empty() || name.size() > Word::capacity) {
        error = "the dictionary's file name \"" + name + "\" must have 1 to 24 characters";
        return std::nullopt;
    }
    return ShellDictionary(folder, name);
}

std::string ShellDictionary::Path() const { return files_.Resolve(SavePath(dictionary_).View()); }

void ShellDictionary::CopyMacros(MacroTexts& macros) const {
    for (int n = 1; n <= MacroTexts::Count; ++n)
        macros.Set(n, dictionary_.macros.Macro(static_cast<std::uint8_t>(n)).View());
}

}  // namespace zu::shell
