#pragma once
// Where the dictionary is written, and the two names beside it that a save
// passes through so that a whole file is always on disk.
#include <string_view>

#include "dictionary/DictionaryFile.hpp"

namespace zu {

// Where a file of the dictionary's name is created when none is found: the
// name itself when it has a drive or starts at a root, else home + name.
DictionaryPath CreatePath(const Dictionary& dictionary);
// Where the dictionary is saved: the file it came from, else CreatePath.
DictionaryPath SavePath(const Dictionary& dictionary);
// How SAVE names that file: by the dictionary's name where a new file of
// that name would lie, else by its whole path.
DictionaryPath SaveName(const Dictionary& dictionary);
// The new file while it is written.
DictionaryPath TemporaryPath(std::string_view path);
// The old file while the new one takes its name; a load falls back to it.
DictionaryPath BackupPath(std::string_view path);
// A file that did not read back whole, kept for the user; copy 1 ... 99
// name the later ones, so that none kept earlier is replaced.
inline constexpr int MostAsideCopies = 99;
DictionaryPath AsidePath(std::string_view path, int copy = 0);

}  // namespace zu
