/*
 * Saves a session's dictionary into a file that other sessions write too. Save finds the real file
 * behind any links, takes the folder's lock, and only then reads, merges and replaces, so the
 * merge works on what the last holder left. base_ carries over from one save to the next and tells
 * this session's changes from the others'.
 */
#include "shell/learning/MergingStore.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "dictionary/DictionaryMerge.hpp"
#include "dictionary/DictionaryPaths.hpp"
#include "files/HostFiles.hpp"
#include "shell/learning/ShellDictionary.hpp"

namespace zu::shell {

namespace fs = std::filesystem;

namespace {

constexpr int MostLinksFollowed = 40;
constexpr int MostDamagedCopies = 999;

// The temporary files of sessions killed while they saved.
void RemoveStaleTemporaries(const std::string& path) {
    fs::path file(path);
    std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        // Something must stand between prefix and ending: from name.123.tmp the process check gets
        // 123.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
        if (ProcessIsGone(name.substr(prefix.size(), name.size() - prefix.size() - 4))) fs::remove(entry.path(), ec);
    }
}

std::string Formatted(const Dictionary& dictionary) {
    std::string text(MaxDictionaryBytes, '\0');
    text.resize(FormatDictionary(dictionary, text.data(), text.size()));
    return text;
}

// A rename that never replaces a file (errno EEXIST when to is taken); where
// the file system cannot promise that, to is looked at first.
bool RenameOntoFreeName(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL means the file system does not know the flag. Any other error goes back with errno
    // intact, which KeepDamaged reads.
    if (errno != EINVAL) return false;
    struct stat taken {};
    if (lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Replacing the path itself would put a plain file where the link was. A relative target counts
// from the link's own folder, and the bound ends a circle of links. A link to a missing file gives
// that file's name.
std::string SavedThrough(const std::string& path) {
    fs::path at(path);
    std::error_code ec;
    for (int i = 0; i < MostLinksFollowed && fs::is_symlink(at, ec); ++i) {
        fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at.string();
}

std::optional<std::string> KeepDamaged(const std::string& path) {
    for (int n = 0; n <= MostDamagedCopies; ++n) {
        std::string aside = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        if (RenameOntoFreeName(path, aside)) return aside;
        // Only a taken name is worth another try; any other error would meet the next name as
        // well.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

Dictionary MergingStore::Merged(const std::string& bytes, const std::string& path, const Dictionary& mine) const {
    Dictionary onDisk;
    onDisk.aliases.matching = mine.aliases.matching;
    bool whole = true;
    try {
        ParseDictionary(bytes, onDisk);
        // A file can parse without error and still hold more than was understood; it counts as
        // damaged too.
        whole = ReadsBackWhole(onDisk, bytes);
    } catch (const RuntimeError&) {
        whole = false;
    }
    if (!whole) {
        KeepDamaged(path);
        return mine;
    }
    MergeChanges(base_, mine, onDisk);
    return onDisk;
}

bool MergingStore::Save(DictionaryFiles&, const Dictionary& mine) {
    if (!files_->Usable()) return false;
    std::string path = SavedThrough(files_->Resolve(SavePath(mine).View()));
    FolderLock lock(path);
    if (!lock.Held()) return false;
    RemoveStaleTemporaries(path);
    std::string bytes;
    FileRead read = ReadRegularFile(path, MaxDictionaryReadBytes, bytes);
    // What zu cannot read it does not replace.
    if (read == FileRead::Refused) return false;
    Dictionary merged = read == FileRead::Read ? Merged(bytes, path, mine) : mine;
    if (!ReplacePrivateFile(path, Formatted(merged))) return false;
    // Not merged: this session never takes in the others' words, so with merged as the base they
    // would look deleted here at the next save. A failed save returns earlier and keeps the old
    // base_, so its changes are applied next time.
    base_ = mine;
    return true;
}

}  // namespace zu::shell
