#include "files/HostFiles.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace zu {

namespace {

constexpr int CreatedMode = 0666;  // less the user's umask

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
    return Opened(::open(text.CString(), flags | O_CLOEXEC, CreatedMode));
}

bool Written(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

FileResult HostFiles::Open(std::string_view path) { return OpenWith(path, O_RDONLY); }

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

}  // namespace zu
