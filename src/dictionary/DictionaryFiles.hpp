#pragma once
// The file operations a dictionary load and save make. The virtual PC's are
// DOS calls (resident/DosDictionaryFiles); the shell host's are the host
// system's (files/HostFiles).
#include <cstdint>
#include <string_view>

#include "text/BoundedString.hpp"

namespace zu {

// ok, and a handle or a count; when not ok, what the implementation reports.
struct FileResult {
    bool ok;
    std::uint16_t value;
};

class DictionaryFiles {
public:
    // What one Read or Write moves at most; the load and the save never ask for more.
    static constexpr std::uint16_t ChunkBytes = 512;

    virtual FileResult Open(std::string_view path) = 0;    // for reading
    virtual FileResult Create(std::string_view path) = 0;  // empty, for writing
    // Reads up to count bytes into dest; the value is the number read (0 at the end).
    virtual FileResult Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) = 0;
    // Writes all bytes; the value is the number written (short on a full disk).
    virtual FileResult Write(std::uint16_t handle, std::string_view bytes) = 0;
    virtual bool Close(std::uint16_t handle) = 0;
    // Puts the file and the folder entry that names it on the disk, so that
    // a power loss keeps what was written and the rename that placed it.
    // Files whose Close already syncs them (the host's) need nothing more.
    virtual bool Commit(std::uint16_t handle);
    virtual bool Delete(std::string_view path) = 0;
    // DOS renames onto a free name, or onto a link to a file, whose target
    // then gives way; the save tries the taken name first. A host that
    // renames onto any taken name replaces it at once.
    virtual bool Rename(std::string_view from, std::string_view to) = 0;
    // The full path of a name, with existing parts spelt as the disk keeps them.
    virtual bool TrueName(std::string_view path, BoundedString<127>& full) = 0;
    // Moves a file that is not whole out of a save's way, to a name that
    // says so (DOS: the extension OLD, else the first free of OL1 ... O99).
    virtual bool KeepAside(std::string_view path, BoundedString<128>& aside);

protected:
    DictionaryFiles() = default;
    DictionaryFiles(const DictionaryFiles&) = default;
    DictionaryFiles& operator=(const DictionaryFiles&) = default;
    ~DictionaryFiles() = default;
};

}  // namespace zu
