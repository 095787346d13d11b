#pragma once
// Handles and the open files behind them. Handles 0 to 2 start on the
// console; a duplicated handle shares its file (and position) with the
// original, and a file closes when its last handle does.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/DosFiles.hpp"

namespace zu::machine {

inline constexpr std::size_t MaxHandles = 20;
using pc::StandardError;
using pc::StandardInput;
using pc::StandardOutput;

// A host file descriptor that closes itself.
class HostFd {
public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(HostFd&& other) noexcept : fd_(other.Release()) {}
    HostFd& operator=(HostFd&& other) noexcept;
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    ~HostFd() { Reset(); }

    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset();

private:
    int fd_ = -1;
};

enum class FileKind { Unused, Console, Null, Unattached, Host, BuiltIn };

namespace open_access = pc::open_access;

struct OpenFile {
    FileKind kind = FileKind::Unused;
    HostFd fd;                  // Host
    std::string_view content;   // BuiltIn
    std::string hostPath;       // Host; for Unattached the device's name ("PRN")
    char drive = 'C';           // Host, BuiltIn
    std::int64_t position = 0;  // may lie before the start after a relative seek; I/O then fails
    std::uint8_t access = open_access::ReadWrite;
    unsigned references = 0;
    bool faulted = false;  // Unattached: its write fault was told; later writes fail quietly

    bool CanRead() const { return access != open_access::Write; }
    bool CanWrite() const { return access != open_access::Read; }
};

class DosFileTable {
public:
    DosFileTable();

    // The lowest free handle for the file; none when all are taken.
    std::optional<std::uint16_t> Open(OpenFile file, std::uint16_t owner);
    OpenFile* Find(std::uint16_t handle);
    bool Close(std::uint16_t handle);
    std::optional<std::uint16_t> Duplicate(std::uint16_t handle, std::uint16_t owner);
    // Makes target a copy of handle, closing what target had.
    bool ForceDuplicate(std::uint16_t handle, std::uint16_t target, std::uint16_t owner);
    // A program that ends leaves no handles of its own behind.
    void CloseOwnedBy(std::uint16_t owner);

    // What handles 0 to 2 name while a child runs, so that the parent gets
    // them back as they were whatever the child redirected; holds a reference
    // to each file until restored.
    struct SavedHandles {
        std::array<int, 3> files{-1, -1, -1};
        std::array<std::uint16_t, 3> owners{};
    };
    SavedHandles SaveStandardHandles();
    void RestoreStandardHandles(const SavedHandles& saved);
    std::size_t OpenHandles() const;

private:
    struct Handle {
        int file = -1;  // index into files_
        std::uint16_t owner = 0;
    };
    std::optional<std::uint16_t> FreeHandle() const;
    int FreeFile() const;
    void Attach(std::uint16_t handle, int file, std::uint16_t owner);

    std::array<OpenFile, MaxHandles> files_;
    std::array<Handle, MaxHandles> handles_;
};

}  // namespace zu::machine
