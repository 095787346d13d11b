#include "resident/DosDictionaryFiles.hpp"

namespace zu {

namespace {
// A chunk is one transfer buffer, so a chunk is one DOS call.
static_assert(DictionaryFiles::ChunkBytes == platform::Platform::TransferBytes);

FileResult From(platform::DosResult r) { return {r.ok, r.value}; }

constexpr std::uint16_t FileNotFound = 2;

// DOS's search finds only files and folders: a FIFO or a device under the
// drive's host folder is none, and opening one could wait for ever. The
// search goes to zu's own area, so that a search of the interpreter's
// stays as it was.
bool FoundAsFile(const platform::Platform& p, std::string_view path) {
    if (path.find_first_of("*?") != std::string_view::npos) return true;  // no such name opens
    FarPtr theirs = platform::GetTransferArea(p);
    platform::SetTransferArea(p, p.Data(platform::Platform::SearchArea));
    bool found = platform::FindFirstFile(p, path, platform::HiddenAndSystem).ok;
    platform::SetTransferArea(p, theirs);
    return found;
}
}  // namespace

FileResult DosDictionaryFiles::Open(std::string_view path) {
    if (!FoundAsFile(p_, path)) return {false, FileNotFound};
    return From(platform::OpenFile(p_, path));
}

FileResult DosDictionaryFiles::Create(std::string_view path) { return From(platform::CreateFile(p_, path)); }

FileResult DosDictionaryFiles::Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) {
    return From(platform::ReadFile(p_, handle, dest, count));
}

FileResult DosDictionaryFiles::Write(std::uint16_t handle, std::string_view bytes) {
    return From(platform::WriteFile(p_, handle, bytes));
}

bool DosDictionaryFiles::Close(std::uint16_t handle) { return platform::CloseFile(p_, handle).ok; }

bool DosDictionaryFiles::Commit(std::uint16_t handle) { return platform::CommitFile(p_, handle).ok; }

bool DosDictionaryFiles::Delete(std::string_view path) { return platform::DeleteFile(p_, path).ok; }

bool DosDictionaryFiles::Rename(std::string_view from, std::string_view to) {
    return platform::RenameFile(p_, from, to).ok;
}

bool DosDictionaryFiles::TrueName(std::string_view path, BoundedString<127>& full) {
    return platform::TrueName(p_, path, full);
}

}  // namespace zu
