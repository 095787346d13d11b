#pragma once
// A failed host call's errno as the DOS error a program expects.
#include <cerrno>
#include <cstdint>

#include "machine/DosServices.hpp"

namespace zu::machine {

// notFound: what a missing entry means to the service (file or path).
inline std::uint16_t DosErrorOf(int error, std::uint16_t notFound) {
    switch (error) {
    case ENOENT: return notFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_error::PathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::TooManyOpenFiles;
    case EBADF: return dos_error::InvalidHandle;
    case ENOMEM: return dos_error::InsufficientMemory;
    case EXDEV: return dos_error::NotSameDevice;
    default: return dos_error::AccessDenied;  // EACCES, EPERM, EROFS, EEXIST, ENOTEMPTY, EISDIR ...
    }
}

}  // namespace zu::machine
