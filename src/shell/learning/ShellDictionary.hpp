#pragma once
// The dictionary in front of a shell: the virtual PC's file, read and written
// by the same code, kept in the data folder as shell.zu unless the first
// parameter names another file. Words keep their case and match exactly, as
// the shell matches commands. A name without a "/" is a file of the folder
// the dictionary lives in (SWITCH's too); one with a "/" is a path.
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/DictionaryFile.hpp"
#include "files/HostFiles.hpp"
#include "shell/line/MacroTexts.hpp"
#include "shell/learning/MergingStore.hpp"

namespace zu::shell {

inline constexpr std::string_view ShellDictionaryName = "shell.zu";

// The macros a new shell dictionary starts with (at the start or a SWITCH to
// a missing file), in place of the DOS ones.
void SetShellMacros(MacroTable& macros);

// Host files with bare names taken in one folder. Without a folder (none
// could be made) nothing is read or written.
class FolderFiles final : public DictionaryFiles {
public:
    explicit FolderFiles(std::string folder) : folder_(std::move(folder)) {}
    bool Usable() const { return !folder_.empty(); }
    FileResult Open(std::string_view path) override {
        return Usable() ? host_.Open(Resolve(path)) : FileResult{false, 0};
    }
    FileResult Create(std::string_view path) override {
        return Usable() ? host_.Create(Resolve(path)) : FileResult{false, 0};
    }
    FileResult Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) override {
        return host_.Read(handle, dest, count);
    }
    FileResult Write(std::uint16_t handle, std::string_view bytes) override { return host_.Write(handle, bytes); }
    bool Close(std::uint16_t handle) override { return host_.Close(handle); }
    bool Delete(std::string_view path) override { return host_.Delete(Resolve(path)); }
    bool Rename(std::string_view from, std::string_view to) override {
        return host_.Rename(Resolve(from), Resolve(to));
    }
    bool TrueName(std::string_view path, BoundedString<127>& full) override { return host_.TrueName(path, full); }
    bool KeepAside(std::string_view path, BoundedString<128>& aside) override;

    std::string Resolve(std::string_view path) const;
    // The whole name the last damaged file was kept as.
    const std::string& KeptAside() const { return keptAside_; }

private:
    std::string folder_;
    std::string keptAside_;
    HostFiles host_;
};

class ShellDictionary {
public:
    // argument: the first parameter, if any; a bare name is a file of the
    // data folder, and without one the dictionary is kept in memory only.
    // None after a message in error: a file name longer than a dictionary
    // name may be.
    static std::optional<ShellDictionary> Open(const std::optional<std::string>& argument, std::string& error,
                                               const std::optional<std::string>& dataFolder = std::nullopt);
    // One that lives in memory only: there is no folder to keep it in.
    static ShellDictionary Unsaved();
    ShellDictionary(ShellDictionary&& other) noexcept;
    ShellDictionary& operator=(ShellDictionary&&) = delete;

    Dictionary& Data() { return dictionary_; }
    const Dictionary& Data() const { return dictionary_; }
    DictionaryFiles& Files() { return files_; }
    const std::string& KeptAside() const { return files_.KeptAside(); }
    // False when it lives in memory only.
    bool Saves() const { return files_.Usable(); }
    // Where the file is, for messages and tests.
    std::string Path() const;

    // The editor's macros follow the dictionary's (after a load, MACRO, SWITCH).
    void CopyMacros(MacroTexts& macros) const;

private:
    ShellDictionary(std::string folder, std::string_view name);

    Dictionary dictionary_;
    FolderFiles files_;
    MergingStore store_{files_};
};

}  // namespace zu::shell
