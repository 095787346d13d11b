#pragma once
// The shell dictionary's saves. Several sessions share the file: a save
// locks it, reads it as the others left it, applies what this session
// changed since it last read or wrote it, and puts the result in place
// through a file of its own, so that no reader ever meets half a file.
#include <optional>
#include <string>

#include "dictionary/DictionaryFile.hpp"

namespace zu::shell {

class FolderFiles;

class MergingStore final : public DictionaryStore {
public:
    explicit MergingStore(const FolderFiles& files) : files_(&files) {}
    void Follow(const FolderFiles& files) { files_ = &files; }

    void Remember(const Dictionary& dictionary) override { base_ = dictionary; }
    bool Save(DictionaryFiles& files, const Dictionary& mine) override;

private:
    // mine, merged into the file's bytes when they are a whole dictionary;
    // a file that is not is kept aside and mine written alone.
    Dictionary Merged(const std::string& bytes, const std::string& path, const Dictionary& mine) const;

    const FolderFiles* files_;
    Dictionary base_;  // this session's dictionary when it last read or wrote the file
};

// Where a save writes: through a symbolic link to the file it names.
std::string SavedThrough(const std::string& path);
// Moves a damaged dictionary to the first free name of path.damaged,
// path.damaged.1, .2 ..., so that no copy kept earlier is replaced; the name
// it took, or none when it could not be moved.
std::optional<std::string> KeepDamaged(const std::string& path);

}  // namespace zu::shell
