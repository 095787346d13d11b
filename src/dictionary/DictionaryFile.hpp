#pragma once
// The dictionary file: Epsilon, the ten macros, the alias table and the
// history ring, one value per line, lines ended with CR LF.
#include <cstdint>
#include <string_view>

#include "dictionary/AliasTable.hpp"
#include "dictionary/DictionaryFiles.hpp"
#include "editor/CommandHistory.hpp"
#include "editor/MacroTable.hpp"
#include "text/BoundedString.hpp"

namespace zu {

using DictionaryPath = BoundedString<128>;

struct Dictionary;

// A face that saves otherwise than by writing the whole file over the old
// one: in front of a shell several sessions share one file, and a save
// merges this session's changes into the file as it is now.
class DictionaryStore {
public:
    // After a load: what this session and the file agree on.
    virtual void Remember(const Dictionary& dictionary) = 0;
    virtual bool Save(DictionaryFiles& files, const Dictionary& dictionary) = 0;

protected:
    ~DictionaryStore() = default;
};

// Everything zu learns and keeps, and where it is kept.
struct Dictionary {
    std::uint8_t Epsilon = 3;
    MacroTable macros;
    AliasTable aliases;
    CommandHistory history;
    Word DictionaryName;              // "Default.ZU" unless named
    BoundedString<68> HomeDirectory;  // "C:\" or "C:\DIR\", where new files go
    // The whole path of the file the dictionary was read from or created as,
    // so that it is saved there wherever the user has gone since; empty
    // before the first load.
    DictionaryPath filePath;
    // The macros a file created for a missing one starts with; none: the
    // DOS defaults.
    const MacroTable* newFileMacros = nullptr;
    // None: a save writes the whole file (the virtual PC).
    DictionaryStore* store = nullptr;
};

// A malformed dictionary file: the program ends with this code.
struct RuntimeError {
    std::uint8_t code;        // 106: a malformed number
    BoundedString<64> place;  // where it arose, for the report
};

enum class LoadOutcome {
    Read,            // the file was read whole
    Created,         // there was none: the defaults, saved as a new file
    CreatedUnsaved,  // the same, but the new file could not be written
    Malformed,       // read up to a malformed number: the program ends with error
};
struct LoadResult {
    LoadOutcome outcome;
    RuntimeError error;  // for Malformed
    // A file read that would not be written so (cut short, a count that
    // does not match, bytes after its end, numbers that wrap) is moved here
    // before anything can be saved over it; empty when it was whole.
    DictionaryPath keptAside;
};
// Reads DictionaryName (relative to the current directory), or sets the
// defaults and creates the file when it cannot be opened; filePath then names
// the file read or created. Nothing is reported: that is the caller's.
LoadResult LoadDictionary(DictionaryFiles& files, Dictionary& dictionary);
// Whether bytes are what the dictionary they were read as would be written as.
bool ReadsBackWhole(const Dictionary& dictionary, std::string_view bytes);
// Writes filePath (before any load: where a new file of the name is created)
// through a temporary file in the same folder. On failure the old file stays
// whole; returns success.
bool SaveDictionary(DictionaryFiles& files, const Dictionary& dictionary);

// The longest file a dictionary can give: "255" lines, full macros, 255 full
// entries, full history lines.
inline constexpr std::size_t MaxDictionaryBytes = (3 + 2) + MacroTable::Count * (24 + 2) + (3 + 2) +
                                                  AliasTable::Capacity * (4 + 4 + 1 + 24 + 2) +
                                                  CommandHistory::Slots * (128 + 2) + 3 * (2 + 2);
// What a load reads at most: far above a full table; a longer file is not whole.
inline constexpr std::size_t MaxDictionaryReadBytes = 4 * MaxDictionaryBytes;

// The file's bytes for a dictionary, and the reverse; both are pure, for
// tests and the fuzzer. FormatDictionary writes at most capacity bytes and
// returns the size of the whole text. ParseDictionary throws RuntimeError.
std::size_t FormatDictionary(const Dictionary& dictionary, char* out, std::size_t capacity);
void ParseDictionary(std::string_view bytes, Dictionary& dictionary);

}  // namespace zu
