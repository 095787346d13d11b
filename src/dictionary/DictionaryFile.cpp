#include "dictionary/DictionaryFile.hpp"

#include <array>
#include <cstring>
#include <string>

#include "dictionary/DictionaryPaths.hpp"
#include "dictionary/DictionaryReader.hpp"
#include "dictionary/DictionaryWriter.hpp"
#include "dictionary/Relations.hpp"
#include "dictionary/TableRepair.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::uint8_t FirstSlot = 1;

std::uint8_t Low8(std::uint32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint16_t Low16(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

std::uint8_t ReadNumberLine(DictionaryReader& reader) {
    std::uint8_t value = Low8(reader.ReadNumber());
    reader.SkipLine();
    return value;
}

std::uint8_t SlotIndex(std::uint8_t value) {
    return value >= FirstSlot && value <= CommandHistory::Slots ? value : FirstSlot;
}

// Lines beyond the 255th entry are read all the same, so that the history
// after them is found where it is.
void ReadEntries(DictionaryReader& reader, AliasTable& table) {
    std::uint16_t announced = Low16(reader.ReadNumber());
    reader.SkipLine();
    table.count = 0;
    for (std::uint32_t i = 1; i <= announced; ++i) {
        std::uint16_t link = Low16(reader.ReadNumber());
        std::uint8_t uses = Low8(reader.ReadNumber());
        Word word = reader.ReadEntryWord();
        if (word.Empty()) break;
        if (table.count < AliasTable::Capacity) table.Entry(++table.count) = AliasEntry{word, uses, link};
    }
    RepairTable(table);
}

void ReadHistory(DictionaryReader& reader, CommandHistory& history) {
    for (Line& line : history.lines) reader.ReadText(line);
    history.tail = SlotIndex(ReadNumberLine(reader));
    history.head = SlotIndex(ReadNumberLine(reader));
    history.recall = SlotIndex(ReadNumberLine(reader));
}

void ReadDictionary(DictionaryReader& reader, Dictionary& dictionary) {
    dictionary.Epsilon = ReadNumberLine(reader);
    if (dictionary.Epsilon == 0) dictionary.Epsilon = 1;
    for (Word& macro : dictionary.macros.entries) reader.ReadText(macro);
    ReadEntries(reader, dictionary.aliases);
    ReadHistory(reader, dictionary.history);
}

class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string_view bytes) : bytes_(bytes) {}
    SourceWindow Next() override {
        SourceWindow window{bytes_};
        bytes_ = {};
        return window;
    }

private:
    std::string_view bytes_;
};

// Keeps what it read, to compare it with what the dictionary would be
// written as; it stops at a bound, so that no file can keep a load reading.
class FileSource final : public ByteSource {
public:
    FileSource(DictionaryFiles& files, std::uint16_t handle) : files_(files), handle_(handle) {}
    SourceWindow Next() override {
        if (read_.size() >= MaxDictionaryReadBytes) return {};
        FileResult read = files_.Read(handle_, buffer_.data(), DictionaryFiles::ChunkBytes);
        if (!read.ok) return {{}, true};
        std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), read.value);
        read_.append(bytes);
        return {bytes};
    }
    // The file's bytes, read on to its end (or the bound).
    const std::string& WholeFile() {
        for (SourceWindow window = Next(); !window.failed && !window.bytes.empty(); window = Next()) {
        }
        return read_;
    }

private:
    DictionaryFiles& files_;
    std::uint16_t handle_;
    std::array<std::uint8_t, DictionaryFiles::ChunkBytes> buffer_{};
    std::string read_;
};

class BufferSink final : public ByteSink {
public:
    BufferSink(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}
    void Put(std::string_view bytes) override {
        std::size_t room = size_ < capacity_ ? capacity_ - size_ : 0;
        std::size_t copied = bytes.size() < room ? bytes.size() : room;
        if (copied > 0) std::memcpy(out_ + size_, bytes.data(), copied);
        size_ += bytes.size();
    }
    std::size_t Size() const { return size_; }

private:
    char* out_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

LoadOutcome CreateMissing(DictionaryFiles& files, Dictionary& dictionary) {
    dictionary.filePath = CreatePath(dictionary);
    // Nothing of this file was read: all the new one holds is a change, and
    // none of an earlier file's (before a SWITCH) is.
    if (dictionary.store != nullptr) dictionary.store->Remember(Dictionary{});
    if (dictionary.newFileMacros != nullptr) dictionary.macros = *dictionary.newFileMacros;
    else SetDefaultMacros(dictionary.macros);
    dictionary.Epsilon = DefaultEpsilon;
    dictionary.aliases.count = 0;
    return SaveDictionary(files, dictionary) ? LoadOutcome::Created : LoadOutcome::CreatedUnsaved;
}

// Opens path, or the old file that a save cut short between its renames
// left under the backup name only.
FileResult OpenSaved(DictionaryFiles& files, std::string_view path) {
    FileResult opened = files.Open(path);
    if (!opened.ok) opened = files.Open(BackupPath(path).View());
    return opened;
}

// The whole path of a name as DOS resolves it from the current directory;
// where that is the file a new one would be created as, it is spelt so.
DictionaryPath FullPath(DictionaryFiles& files, std::string_view name, const DictionaryPath& created) {
    BoundedString<127> full;
    if (!files.TrueName(name, full)) return created;
    DictionaryPath path(full);
    return UpperCase(path) == UpperCase(created) ? created : path;
}

// A relative name is read where the user is now; when it is not found there,
// the file where a new one of that name is created is read. filePath names
// the file opened, so that saves go back to it.
FileResult OpenDictionary(DictionaryFiles& files, Dictionary& dictionary) {
    std::string_view name = dictionary.DictionaryName.View();
    DictionaryPath created = CreatePath(dictionary);
    if (name.empty()) return files.Open(name);
    FileResult opened = OpenSaved(files, name);
    if (opened.ok) {
        dictionary.filePath = FullPath(files, name, created);
        return opened;
    }
    dictionary.filePath = created;
    return OpenSaved(files, created.View());
}

}  // namespace

void ParseDictionary(std::string_view bytes, Dictionary& dictionary) {
    TextSource source(bytes);
    DictionaryReader reader(source);
    ReadDictionary(reader, dictionary);
}

std::size_t FormatDictionary(const Dictionary& dictionary, char* out, std::size_t capacity) {
    BufferSink sink(out, capacity);
    WriteDictionary(dictionary, sink);
    return sink.Size();
}

bool ReadsBackWhole(const Dictionary& dictionary, std::string_view bytes) {
    if (bytes.size() > MaxDictionaryBytes) return false;
    std::string written(MaxDictionaryBytes, '\0');
    std::size_t size = FormatDictionary(dictionary, written.data(), written.size());
    return size == bytes.size() && written.compare(0, size, bytes) == 0;
}

bool DictionaryFiles::Commit(std::uint16_t) { return true; }

// The first free name of the copies; when all are taken, the last one
// gives way.
bool DictionaryFiles::KeepAside(std::string_view path, BoundedString<128>& aside) {
    for (int copy = 0; copy <= MostAsideCopies; ++copy) {
        aside = AsidePath(path, copy);
        if (UpperCase(aside) == UpperCase(DictionaryPath(path))) continue;
        FileResult taken = Open(aside.View());
        if (!taken.ok) return Rename(path, aside.View());
        Close(taken.value);
    }
    Delete(aside.View());
    return Rename(path, aside.View());
}

LoadResult LoadDictionary(DictionaryFiles& files, Dictionary& dictionary) {
    FileResult opened = OpenDictionary(files, dictionary);
    if (!opened.ok) return {CreateMissing(files, dictionary), {}, {}};
    FileSource source(files, opened.value);
    DictionaryReader reader(source);
    LoadResult result{LoadOutcome::Read, {}, {}};
    try {
        ReadDictionary(reader, dictionary);
    } catch (const RuntimeError& error) {
        result = {LoadOutcome::Malformed, error, {}};
    }
    bool whole = result.outcome != LoadOutcome::Read || ReadsBackWhole(dictionary, source.WholeFile());
    files.Close(opened.value);
    if (!whole && !files.KeepAside(SavePath(dictionary).View(), result.keptAside)) result.keptAside.Clear();
    if (result.outcome == LoadOutcome::Read && dictionary.store != nullptr) dictionary.store->Remember(dictionary);
    return result;
}

}  // namespace zu
