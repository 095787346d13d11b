#pragma once
// The dictionary's files on the host system, for zu in front of a real shell.
// Paths are the host's, taken as given; a file written is on the disk
// (fsync) before it is closed, so a save's renames never expose a file that
// a crash could leave short.
#include <string>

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

// Opens path with flags (a new file mode 0600) only if it is a regular file,
// without blocking: a FIFO in its place cannot hold zu in open, and a device
// like /dev/zero is never read. Otherwise -1, errno EINVAL for the wrong kind.
int OpenRegularFile(const char* path, int flags);

enum class FileRead { Read, Missing, Refused };
// The bytes of a regular file, up to bound; a FIFO, a device, a folder or
// an unreadable file is refused, none of them waited for.
FileRead ReadRegularFile(const std::string& path, std::size_t bound, std::string& bytes);
// Whether number (decimal) names no process: what a killed process left
// under its number can go.
bool ProcessIsGone(std::string_view number);
// Where this process writes a new path before it takes the name.
std::string TemporaryFileOf(const std::string& path);
// Writes path anew, mode 0600: a temporary file of this process, on the
// disk before it takes the name, and the folder synced after the rename,
// so that readers and a power loss find the old file or the new one whole.
bool ReplacePrivateFile(const std::string& path, std::string_view bytes);

// An exclusive lock on the folder a path is in, held while it lives: the
// folder, so that no lock file is left beside the file. Not held when
// another process keeps it for seconds.
class FolderLock {
public:
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace zu
