#include <array>

#include "dictionary/DictionaryFile.hpp"
#include "dictionary/DictionaryPaths.hpp"
#include "dictionary/DictionaryWriter.hpp"

namespace zu {

namespace {

// Collects the lines and writes them a transfer buffer at a time.
class FileSink final : public ByteSink {
public:
    FileSink(DictionaryFiles& files, std::uint16_t handle) : files_(files), handle_(handle) {}
    void Put(std::string_view bytes) override {
        for (char c : bytes) {
            if (used_ == buffer_.size()) Flush();
            buffer_[used_++] = c;
        }
    }
    bool Finish() {
        Flush();
        return ok_;
    }

private:
    void Flush() {
        if (used_ == 0) return;
        std::string_view bytes(buffer_.data(), used_);
        FileResult written = files_.Write(handle_, bytes);
        if (!written.ok || written.value != bytes.size()) ok_ = false;
        used_ = 0;
    }

    DictionaryFiles& files_;
    std::uint16_t handle_;
    std::array<char, DictionaryFiles::ChunkBytes> buffer_{};
    std::size_t used_ = 0;
    bool ok_ = true;
};

bool WriteWholeFile(DictionaryFiles& files, std::string_view path, const Dictionary& dictionary) {
    FileResult created = files.Create(path);
    if (!created.ok) return false;
    FileSink sink(files, created.value);
    WriteDictionary(dictionary, sink);
    bool written = sink.Finish() && files.Commit(created.value);
    bool closed = files.Close(created.value);
    return written && closed;
}

// The rename that placed the file survives a power loss once its folder is
// on the disk; a failure here leaves the new file in place, so the save stands.
void MakeDurable(DictionaryFiles& files, std::string_view path) {
    FileResult opened = files.Open(path);
    if (!opened.ok) return;
    files.Commit(opened.value);
    files.Close(opened.value);
}

bool Exists(DictionaryFiles& files, std::string_view path) {
    FileResult opened = files.Open(path);
    if (opened.ok) files.Close(opened.value);
    return opened.ok;
}

// DOS renames onto a taken name only where it links to a file elsewhere:
// the new file takes the target's place at once and the link stays.
// Otherwise the old file steps aside under the backup name while the new one
// takes its place, so a whole file is always found under one of the two names.
bool PutInPlace(DictionaryFiles& files, std::string_view temporary, std::string_view spelt, std::string_view path,
                std::string_view backup, bool hadOld) {
    if (!hadOld) return files.Rename(temporary, spelt);
    if (files.Rename(temporary, spelt)) return true;
    files.Delete(backup);  // left by an interrupted save; the file itself is whole
    if (!files.Rename(path, backup)) return false;
    if (files.Rename(temporary, spelt)) return true;
    files.Rename(backup, spelt);
    return false;
}

bool ReplaceWith(DictionaryFiles& files, std::string_view path, std::string_view temporary, std::string_view backup) {
    bool hadOld = Exists(files, path);
    // The new file takes the old one's name as the disk spells it, so that a
    // name typed in other letters (SWITCH upper-cases it) does not rename it.
    BoundedString<127> spelt(path);
    if (hadOld && !files.TrueName(path, spelt)) spelt = path;
    if (!PutInPlace(files, temporary, spelt.View(), path, backup, hadOld)) return false;
    MakeDurable(files, spelt.View());
    files.Delete(backup);
    return true;
}

}  // namespace

bool SaveDictionary(DictionaryFiles& files, const Dictionary& dictionary) {
    if (dictionary.store != nullptr) return dictionary.store->Save(files, dictionary);
    DictionaryPath path = SavePath(dictionary);
    DictionaryPath temporary = TemporaryPath(path.View());
    DictionaryPath backup = BackupPath(path.View());
    // Without a name the path is the home folder itself; nothing may be written there.
    bool saved = !dictionary.DictionaryName.Empty() && WriteWholeFile(files, temporary.View(), dictionary) &&
                 ReplaceWith(files, path.View(), temporary.View(), backup.View());
    if (!saved) files.Delete(temporary.View());
    return saved;
}

}  // namespace zu
