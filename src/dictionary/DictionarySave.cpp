#include <array>

#include "dictionary/DictionaryFile.hpp"
#include "dictionary/DictionaryPaths.hpp"
#include "dictionary/DictionaryWriter.hpp"

namespace zu {

namespace {

using platform::Platform;

// Collects the lines and writes them a transfer buffer at a time.
class FileSink final : public ByteSink {
public:
    FileSink(const Platform& p, std::uint16_t handle) : platform_(p), handle_(handle) {}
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
        platform::DosResult written = platform::WriteFile(platform_, handle_, bytes);
        if (!written.ok || written.value != bytes.size()) ok_ = false;
        used_ = 0;
    }

    const Platform& platform_;
    std::uint16_t handle_;
    std::array<char, Platform::TransferBytes> buffer_{};
    std::size_t used_ = 0;
    bool ok_ = true;
};

bool WriteWholeFile(const Platform& p, std::string_view path, const Dictionary& dictionary) {
    platform::DosResult created = platform::CreateFile(p, path);
    if (!created.ok) return false;
    FileSink sink(p, created.value);
    WriteDictionary(dictionary, sink);
    bool written = sink.Finish();
    bool closed = platform::CloseFile(p, created.value).ok;
    return written && closed;
}

bool Exists(const Platform& p, std::string_view path) {
    platform::DosResult opened = platform::OpenFile(p, path);
    if (opened.ok) platform::CloseFile(p, opened.value);
    return opened.ok;
}

// DOS renames only onto a free name. The old file steps aside under the
// backup name while the new one takes its place, so a whole file is always
// found under one of the two names.
bool ReplaceWith(const Platform& p, std::string_view path, std::string_view temporary, std::string_view backup) {
    bool hadOld = Exists(p, path);
    // The new file takes the old one's name as the disk spells it, so that a
    // name typed in other letters (SWITCH upper-cases it) does not rename it.
    BoundedString<127> spelt(path);
    if (hadOld) {
        if (!platform::TrueName(p, path, spelt)) spelt = path;
        platform::DeleteFile(p, backup);  // left by an interrupted save; the file itself is whole
        if (!platform::RenameFile(p, path, backup).ok) return false;
    }
    if (!platform::RenameFile(p, temporary, spelt.View()).ok) {
        if (hadOld) platform::RenameFile(p, backup, spelt.View());
        return false;
    }
    platform::DeleteFile(p, backup);
    return true;
}

void ReportFailure(Console& console, const DictionaryPath& path) {
    Message message("ZU: Unable to save your dictionary to \"");
    message.Append(path);
    message.Append("\".\n\r");
    WriteText(console, message);
}

}  // namespace

bool SaveDictionary(Console& console, const Dictionary& dictionary) {
    const Platform& p = console.platform;
    DictionaryPath path = SavePath(dictionary);
    DictionaryPath temporary = TemporaryPath(path.View());
    DictionaryPath backup = BackupPath(path.View());
    // Without a name the path is the home folder itself; nothing may be written there.
    bool saved = !dictionary.DictionaryName.Empty() && WriteWholeFile(p, temporary.View(), dictionary) &&
                 ReplaceWith(p, path.View(), temporary.View(), backup.View());
    if (!saved) {
        platform::DeleteFile(p, temporary.View());
        ReportFailure(console, path);
    }
    return saved;
}

}  // namespace zu
