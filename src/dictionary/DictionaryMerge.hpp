#pragma once
// Several sessions in front of shells share one dictionary file: a save
// takes the file as the others left it and applies only what this session
// changed since it last read or wrote the file.
#include "dictionary/DictionaryFile.hpp"

namespace zu {

// file becomes the file with the changes from base to mine: relations made
// or changed and uses counted (mine wins over the file for such a word),
// words forgotten (with what leads to them), Epsilon, each macro and the
// history where they changed. Words only the file has stay. Where the table
// fills, the words this session did not touch give way first.
void MergeChanges(const Dictionary& base, const Dictionary& mine, Dictionary& file);

}  // namespace zu
