#include "files/HostFiles.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

namespace zu {

namespace {

// What zu writes is the user's alone: the dictionary holds command lines.
constexpr mode_t PrivateMode = 0600;

// A NUL-ended copy of a path; empty when it does not fit.
class PathText {
public:
    explicit PathText(std::string_view path) {
        if (path.size() < sizeof(text_)) {
            std::memcpy(text_, path.data(), path.size());
            text_[path.size()] = '\0';
            fits_ = true;
        }
    }
    bool Fits() const { return fits_; }
    const char* CString() const { return text_; }

private:
    char text_[4096] = {};
    bool fits_ = false;
};

std::uint16_t ErrorCode() { return static_cast<std::uint16_t>(errno); }

// Handles are 16 bits wide; a descriptor beyond them is given back.
FileResult Opened(int fd) {
    if (fd < 0) return {false, ErrorCode()};
    if (fd > std::numeric_limits<std::uint16_t>::max()) {
        ::close(fd);
        return {false, static_cast<std::uint16_t>(EMFILE)};
    }
    return {true, static_cast<std::uint16_t>(fd)};
}

FileResult OpenWith(std::string_view path, int flags) {
    PathText text(path);
    if (!text.Fits()) return {false, static_cast<std::uint16_t>(ENAMETOOLONG)};
    return Opened(::open(text.CString(), flags | O_CLOEXEC, PrivateMode));
}

bool ReadAll(int fd, std::size_t bound, std::string& bytes) {
    bytes.clear();
    char chunk[4096];
    while (bytes.size() < bound) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (bytes.size() > bound) bytes.resize(bound);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool Written(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

int OpenRegularFile(const char* path, int flags) {
    int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, PrivateMode);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FileResult HostFiles::Open(std::string_view path) {
    PathText text(path);
    if (!text.Fits()) return {false, static_cast<std::uint16_t>(ENAMETOOLONG)};
    return Opened(OpenRegularFile(text.CString(), O_RDONLY));
}

FileResult HostFiles::Create(std::string_view path) { return OpenWith(path, O_WRONLY | O_CREAT | O_TRUNC); }

FileResult HostFiles::Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) {
    std::uint16_t total = 0;
    while (total < count) {
        ssize_t n = ::read(handle, dest + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {false, ErrorCode()};
        if (n == 0) break;
        total = static_cast<std::uint16_t>(total + n);
    }
    return {true, total};
}

FileResult HostFiles::Write(std::uint16_t handle, std::string_view bytes) {
    std::size_t total = 0;
    while (total < bytes.size()) {
        ssize_t n = ::write(handle, bytes.data() + total, bytes.size() - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {false, ErrorCode()};
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return {true, static_cast<std::uint16_t>(total)};
}

bool HostFiles::Close(std::uint16_t handle) {
    bool synced = !Written(handle) || ::fsync(handle) == 0;
    bool closed = ::close(handle) == 0;
    return synced && closed;
}

bool HostFiles::Delete(std::string_view path) {
    PathText text(path);
    return text.Fits() && ::unlink(text.CString()) == 0;
}

bool HostFiles::Rename(std::string_view from, std::string_view to) {
    PathText source(from);
    PathText target(to);
    return source.Fits() && target.Fits() && std::rename(source.CString(), target.CString()) == 0;
}

bool HostFiles::TrueName(std::string_view path, BoundedString<127>& full) {
    full.Clear();
    if (path.size() > BoundedString<127>::capacity) return false;
    full = BoundedString<127>(path);
    return true;
}

FileRead ReadRegularFile(const std::string& path, std::size_t bound, std::string& bytes) {
    int fd = OpenRegularFile(path.c_str(), O_RDONLY);
    if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    bool read = ReadAll(fd, bound, bytes);
    ::close(fd);
    return read ? FileRead::Read : FileRead::Refused;
}

bool ProcessIsGone(std::string_view number) {
    constexpr std::size_t MostDigits = 9;
    if (number.empty() || number.size() > MostDigits || number.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return ::kill(static_cast<pid_t>(std::stol(std::string(number))), 0) != 0 && errno == ESRCH;
}

std::string TemporaryFileOf(const std::string& path) { return path + "." + std::to_string(::getpid()) + ".tmp"; }

bool ReplacePrivateFile(const std::string& path, std::string_view bytes) {
    std::string temporary = TemporaryFileOf(path);
    ::unlink(temporary.c_str());  // left by a killed process that had this number
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode);
    if (fd < 0) return false;
    // The umask could have narrowed it so far that the user cannot read it back.
    bool written = ::fchmod(fd, PrivateMode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must survive a power loss, or the folder can show the old file or none.
    SyncFolder(path);
    return true;
}

FolderLock::FolderLock(const std::string& path) {
    fd_ = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // A save holds it for a moment; one that holds it for long (a process
    // stopped in the middle) fails this save rather than hang this zu.
    constexpr int Tries = 300;
    constexpr auto Pause = std::chrono::milliseconds(10);
    for (int i = 0; i < Tries; ++i) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        std::this_thread::sleep_for(Pause);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace zu
