#pragma once
// The dictionary's files on the host system, for zu in front of a real shell.
// Paths are the host's, taken as given; a file written is on the disk
// (fsync) before it is closed, so a save's renames never expose a file that
// a crash could leave short.
#include "dictionary/DictionaryFiles.hpp"

namespace zu {

class HostFiles final : public DictionaryFiles {
public:
    FileResult Open(std::string_view path) override;
    FileResult Create(std::string_view path) override;
    FileResult Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) override;
    FileResult Write(std::uint16_t handle, std::string_view bytes) override;
    bool Close(std::uint16_t handle) override;
    bool Delete(std::string_view path) override;
    bool Rename(std::string_view from, std::string_view to) override;
    // The path itself: the host's names need no respelling.
    bool TrueName(std::string_view path, BoundedString<127>& full) override;
};

}  // namespace zu
