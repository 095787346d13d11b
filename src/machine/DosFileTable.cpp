#include "machine/DosFileTable.hpp"

#include <unistd.h>

namespace zu::machine {

HostFd& HostFd::operator=(HostFd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

void HostFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DosFileTable::DosFileTable() {
    OpenFile console;
    console.kind = FileKind::Console;
    files_[0] = std::move(console);
    for (std::uint16_t h : {StandardInput, StandardOutput, StandardError}) Attach(h, 0, 0);
}

std::optional<std::uint16_t> DosFileTable::FreeHandle() const {
    for (std::uint16_t h = 0; h < MaxHandles; ++h)
        if (handles_[h].file < 0) return h;
    return std::nullopt;
}

int DosFileTable::FreeFile() const {
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i].kind == FileKind::Unused) return static_cast<int>(i);
    return -1;
}

void DosFileTable::Attach(std::uint16_t handle, int file, std::uint16_t owner) {
    handles_[handle] = {file, owner};
    ++files_[static_cast<std::size_t>(file)].references;
}

std::optional<std::uint16_t> DosFileTable::Open(OpenFile file, std::uint16_t owner) {
    std::optional<std::uint16_t> handle = FreeHandle();
    int slot = FreeFile();
    if (!handle || slot < 0) return std::nullopt;
    file.references = 0;
    files_[static_cast<std::size_t>(slot)] = std::move(file);
    Attach(*handle, slot, owner);
    return handle;
}

OpenFile* DosFileTable::Find(std::uint16_t handle) {
    if (handle >= MaxHandles || handles_[handle].file < 0) return nullptr;
    return &files_[static_cast<std::size_t>(handles_[handle].file)];
}

bool DosFileTable::Close(std::uint16_t handle) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return false;
    handles_[handle] = {};
    if (--file->references == 0) *file = OpenFile{};
    return true;
}

std::optional<std::uint16_t> DosFileTable::Duplicate(std::uint16_t handle, std::uint16_t owner) {
    if (Find(handle) == nullptr) return std::nullopt;
    std::optional<std::uint16_t> copy = FreeHandle();
    if (copy) Attach(*copy, handles_[handle].file, owner);
    return copy;
}

bool DosFileTable::ForceDuplicate(std::uint16_t handle, std::uint16_t target, std::uint16_t owner) {
    if (Find(handle) == nullptr || target >= MaxHandles) return false;
    if (handle == target) return true;
    int file = handles_[handle].file;
    Close(target);
    Attach(target, file, owner);
    return true;
}

void DosFileTable::CloseOwnedBy(std::uint16_t owner) {
    if (owner == 0) return;
    for (std::uint16_t h = 0; h < MaxHandles; ++h)
        if (handles_[h].file >= 0 && handles_[h].owner == owner) Close(h);
}

DosFileTable::SavedHandles DosFileTable::SaveStandardHandles() {
    SavedHandles saved;
    for (std::size_t h = 0; h < saved.files.size(); ++h) {
        saved.files[h] = handles_[h].file;
        saved.owners[h] = handles_[h].owner;
        if (saved.files[h] >= 0) ++files_[static_cast<std::size_t>(saved.files[h])].references;
    }
    return saved;
}

void DosFileTable::RestoreStandardHandles(const SavedHandles& saved) {
    for (std::size_t h = 0; h < saved.files.size(); ++h) {
        Close(static_cast<std::uint16_t>(h));
        handles_[h] = {saved.files[h], saved.owners[h]};  // the saved reference passes to the handle
    }
}

std::size_t DosFileTable::OpenHandles() const {
    std::size_t n = 0;
    for (const auto& h : handles_) n += h.file >= 0 ? 1 : 0;
    return n;
}

}  // namespace zu::machine
