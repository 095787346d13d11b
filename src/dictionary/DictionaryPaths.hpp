#pragma once
// Where the dictionary is written, and the two names beside it that a save
// passes through so that a whole file is always on disk.
#include <string_view>

#include "dictionary/DictionaryFile.hpp"

namespace zu {

using DictionaryPath = BoundedString<128>;

// The name itself when it has a drive or starts at a root, else home + name.
DictionaryPath SavePath(const Dictionary& dictionary);
// The new file while it is written.
DictionaryPath TemporaryPath(std::string_view path);
// The old file while the new one takes its name; a load falls back to it.
DictionaryPath BackupPath(std::string_view path);

}  // namespace zu
